#pragma once
// The wallet: the player's gold and gems, kept in the scrambled 64-byte file "ecruoseremag"
// in the writable directory and rewritten whole after every change.
#include <array>
#include <cstdint>
#include <string>

class Resource {
public:
    // Size of the wallet file and of one record in it.
    static constexpr size_t kFileSize = 64;
    static constexpr size_t kRecordSize = 32;
    // Name of the wallet file, and of the stored flag that says it was created.
    static constexpr const char* kFileName = "ecruoseremag";

    // The wallet, created and loaded on first use.
    static Resource* getInstance();
    // Deletes the wallet (the main control does at exit); the next getInstance loads it again.
    static void destroyInstance();

    // Gold and gems held.
    int getGold() const { return gold; }
    int getGem() const { return gem; }
    // Adds delta gold (negative spends; the result never goes below 0), saves; the new gold.
    int addGold(int delta);
    // The same for gems.
    int addgem(int delta);

    // Loads both amounts from the file; leaves them as they are when it cannot be read.
    void readFromFile();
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

    int gold = 0;
    int gem = 0;
};
