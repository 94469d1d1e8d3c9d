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
    auto* store = engine::SettingsStore::getInstance();
    if (store->getBoolForKey(kFileName, false)) {
        readFromFile();
    } else {
        store->setBoolForKey(kFileName, true);
        setInFile();
    }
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

void Resource::readFromFile() {
    std::vector<uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(filePath());
    if (data.empty()) {
        engine::log("Resource: cannot read the wallet file %s", filePath().c_str());
        return;
    }
    // A short file gives what its records hold: missing bytes read as zero bytes once unscrambled.
    const size_t have = data.size();
    data.resize(kFileSize);
    for (size_t i = have; i < kFileSize; ++i) data[i] = static_cast<uint8_t>(i % kRecordSize + kScrambleAddend);
    // Amounts never go below 0, whatever an edited file says.
    gold = std::max(0, decodeRecord(data.data()));
    gem = std::max(0, decodeRecord(data.data() + kRecordSize));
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
    gold = addClamped(gold, delta);
    setInFile();
    return gold;
}

int Resource::addgem(int delta) {
    gem = addClamped(gem, delta);
    setInFile();
    return gem;
}
