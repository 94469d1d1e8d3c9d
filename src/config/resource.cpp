#include "config/resource.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
Resource* g_wallet = nullptr;

// Byte i of a record is combined with i + kScrambleAddend; the same step reads and writes.
constexpr uint8_t kScrambleAddend = 0x5B;

void scramble(uint8_t* record) {
    for (size_t i = 0; i < Resource::kRecordSize; ++i) record[i] ^= static_cast<uint8_t>(i + kScrambleAddend);
}

// Adds without overflow and never below 0.
int addClamped(int value, int delta) {
    long long v = static_cast<long long>(value) + delta;
    if (v < 0) return 0;
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}
} // namespace

Resource* Resource::getInstance() {
    if (!g_wallet) {
        g_wallet = new Resource();
        g_wallet->init();
    }
    return g_wallet;
}

void Resource::destroyInstance() {
    delete g_wallet;
    g_wallet = nullptr;
}

void Resource::init() {
    gold = 0;
    gem = 0;
    held = 0;
    engine::FileUtils::getInstance()->removeStaleTemporaries(filePath());
    auto* store = engine::SettingsStore::getInstance();
    // A readable wallet file is the truth: the store's flag may be gone with a lost or damaged
    // store, and that is exactly when the gold matters. The flag only tells a first launch (no
    // file yet) from a wallet file that went missing.
    if (readFromFile()) {
        if (!store->getBoolForKey(kFileName, false)) store->setBoolForKey(kFileName, true);
    } else if (store->getBoolForKey(kFileName, false)) {
        engine::log("Resource: the wallet file %s was created earlier but cannot be read; gold and gems start at 0",
                    filePath().c_str());
    } else {
        store->setBoolForKey(kFileName, true);
        setInFile();
    }
    settlePendingPurchase();
}

void Resource::settlePendingPurchase() {
    auto* store = engine::SettingsStore::getInstance();
    if (!store->hasKey(kPendingGoldKey)) return;
    // The goods were stored with the note; the gold may or may not have been written before the
    // game stopped. Writing the noted amount finishes the purchase either way.
    const int left = std::max(0, store->getIntegerForKey(kPendingGoldKey, 0));
    engine::log("Resource: finishing a purchase that was stopped half-way: gold %d -> %d", gold, left);
    gold = left;
    if (setInFile()) store->removeKey(kPendingGoldKey);
}

bool Resource::buyWithGold(int price, const std::vector<engine::SettingsStore::Change>& goods) {
    if (price < 0) return false;
    return exchangeGold(-price, [&goods] { engine::SettingsStore::getInstance()->writeBatch(goods); });
}

bool Resource::exchangeGold(int delta, const std::function<void()>& goods) {
    if (delta < 0 && getGold() < -static_cast<long long>(delta)) return false;
    auto* store = engine::SettingsStore::getInstance();
    // The goods and a note of the gold after the exchange are stored in one transaction, then the
    // wallet file is written, then the note goes: a kill before the commit leaves neither, a kill
    // after it leaves the note that start-up finishes.
    const bool open = store->beginTransaction();
    goods();
    // Counted after the goods, so that gold the goods brought in some other way is kept.
    const int after = std::max(held, addClamped(gold, delta));
    store->setIntegerForKey(kPendingGoldKey, after);
    const bool noted = open && store->commitTransaction();
    gold = after;
    // Without the note (a store that cannot be written) there is nothing to settle: the goods
    // live in memory only, like the gold when its file cannot be written.
    if (setInFile() && (noted || store->hasKey(kPendingGoldKey))) store->removeKey(kPendingGoldKey);
    return true;
}

bool Resource::holdGold(int amount) {
    if (amount < 0 || getGold() < amount) return false;
    held += amount;
    return true;
}

void Resource::releaseGold(int amount) { held -= std::clamp(amount, 0, held); }

void Resource::spendHeldGold() {
    if (held == 0) return;
    gold -= held;
    held = 0;
    setInFile();
}

std::string Resource::filePath() { return engine::FileUtils::getInstance()->getWritablePath() + kFileName; }

std::array<uint8_t, Resource::kRecordSize> Resource::encodeRecord(int value) {
    std::array<uint8_t, kRecordSize> record {};  // zero filler after the terminating zero
    std::snprintf(reinterpret_cast<char*>(record.data()), record.size(), "%d", value);
    scramble(record.data());
    return record;
}

int Resource::decodeRecord(const uint8_t* record) {
    uint8_t plain[kRecordSize + 1] = {};
    std::memcpy(plain, record, kRecordSize);
    scramble(plain);
    // As atoi reads it: an optional sign and the leading digits; stops at any other byte.
    size_t i = 0;
    while (i < kRecordSize && (plain[i] == ' ' || (plain[i] >= '\t' && plain[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < kRecordSize && (plain[i] == '-' || plain[i] == '+')) negative = plain[i++] == '-';
    long long v = 0;
    for (; i < kRecordSize && plain[i] >= '0' && plain[i] <= '9'; ++i) {
        v = v * 10 + (plain[i] - '0');
        if (v > INT_MAX) v = INT_MAX + 1LL;  // saturate; clamped below
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool Resource::readFromFile() {
    const std::string path = filePath();
    std::vector<uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (data.empty()) {
        if (engine::FileUtils::getInstance()->isFileExist(path))
            engine::log("Resource: cannot read the wallet file %s", path.c_str());
        return false;
    }
    // A short file gives what its records hold: missing bytes read as zero bytes once unscrambled.
    const size_t have = data.size();
    data.resize(kFileSize);
    for (size_t i = have; i < kFileSize; ++i) data[i] = static_cast<uint8_t>(i % kRecordSize + kScrambleAddend);
    // Amounts never go below 0, whatever an edited file says.
    gold = std::max(0, decodeRecord(data.data()));
    gem = std::max(0, decodeRecord(data.data() + kRecordSize));
    return true;
}

bool Resource::setInFile() {
    // The whole file is written beside the old one and renamed over it, so a process that dies
    // in the middle leaves the old amounts instead of an empty wallet.
    std::vector<uint8_t> bytes;
    bytes.reserve(kFileSize);
    for (int v : {gold, gem}) {
        auto record = encodeRecord(v);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return engine::FileUtils::getInstance()->writeFileAtomically(filePath(), bytes);
}

int Resource::addGold(int delta) {
    // Held gold is not spendable: a spend stops at it.
    gold = std::max(held, addClamped(gold, delta));
    setInFile();
    return getGold();
}

int Resource::addgem(int delta) {
    gem = addClamped(gem, delta);
    setInFile();
    return gem;
}
