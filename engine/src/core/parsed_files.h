// What a file's text parsed to, kept by the file's path. Dialogs, levels and bursts load the same
// layouts and particle files again and again: a file read again with the same text is not parsed again,
// and a file whose text changed is.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

template <class Parsed>
class ParsedFiles {
public:
    // What `text`, read from `path`, parsed to the last time; null when the file is new or its text changed.
    const Parsed* find(const std::string& path, const std::string& text) const {
        auto it = files_.find(path);
        return it != files_.end() && it->second.text == text ? &it->second.parsed : nullptr;
    }
    const Parsed& keep(const std::string& path, std::string text, Parsed parsed) {
        return files_.insert_or_assign(path, Entry{std::move(text), std::move(parsed)}).first->second.parsed;
    }

private:
    struct Entry {
        std::string text;
        Parsed parsed;
    };
    std::unordered_map<std::string, Entry> files_;
};

} // namespace engine
