#pragma once
// The wallet: the player's gold and gems, kept in the scrambled 64-byte file "ecruoseremag"
// in the writable directory and rewritten whole after every change.
#include "engine/settings_store.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Resource {
public:
    // Size of the wallet file and of one record in it.
    static constexpr size_t kFileSize = 64;
    static constexpr size_t kRecordSize = 32;
    // Name of the wallet file, and of the stored flag that says it was created.
    static constexpr const char* kFileName = "ecruoseremag";
    // Stored key of the note a purchase leaves until its gold is written: the gold left after it.
    static constexpr const char* kPendingGoldKey = "pendingPurchaseGold";

    // The wallet, created and loaded on first use.
    static Resource* getInstance();
    // Deletes the wallet (the main control does at exit); the next getInstance loads it again.
    static void destroyInstance();

    // Gold the player can spend (what is held for a choice not yet settled is not counted) and gems.
    int getGold() const { return gold - held; }
    // Whether the gold that can be spent pays `price`: a balance equal to the price is enough,
    // everywhere gold buys.
    bool canPay(int price) const { return getGold() >= price; }
    int getGem() const { return gem; }
    // Adds delta gold (negative spends; the result never goes below 0), saves; the new gold.
    int addGold(int delta);
    // The same for gems.
    int addgem(int delta);

    // Pays `price` gold for goods kept in the settings store, whole or not at all: the goods
    // and a note of the gold left go into the store in one transaction, then the wallet file is
    // written, then the note is removed; start-up finishes a purchase a kill stopped half-way.
    // False, changing nothing, when less than `price` gold can be spent.
    bool buyWithGold(int price, const std::vector<engine::SettingsStore::Change>& goods);
    // The same for any exchange of gold and stored goods: `delta` gold (negative pays, positive
    // is a reward) and everything `goods` writes to the settings store are kept whole or not at
    // all. `goods` must not change the wallet itself. False, running nothing, when a payment is
    // more than the gold that can be spent.
    bool exchangeGold(int delta, const std::function<void()>& goods);

    // Gold set apart for a choice that is paid only when it is used (the pre-level dialog's start
    // props): it is no longer spendable but stays in the file, so a game that ends meanwhile loses
    // none of it. False when less than `amount` can be spent.
    bool holdGold(int amount);
    // Gives back up to `amount` of the held gold.
    void releaseGold(int amount);
    // Pays all held gold (the choice was used) and saves.
    void spendHeldGold();
    int heldGold() const { return held; }

    // Loads both amounts from the file; false (amounts unchanged) when it cannot be read.
    bool readFromFile();
    // Saves both amounts; false when the file could not be written (the amounts stay in memory).
    bool setInFile();

    // Encodes one amount as a scrambled 32-byte record.
    static std::array<uint8_t, kRecordSize> encodeRecord(int value);
    // Decodes a scrambled record: the leading decimal number, 0 when there is none.
    static int decodeRecord(const uint8_t* record);
    // Full path of the wallet file in the writable directory.
    static std::string filePath();

private:
    Resource() = default;
    void init();
    void settlePendingPurchase();

    int gold = 0;
    int gem = 0;
    int held = 0;  // part of `gold` set apart by holdGold
};
