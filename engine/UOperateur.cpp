// UOperateur: lower-casing, the constant table and the name rule.
#include "UOperateur.h"

#include <algorithm>
#include <cmath>

#include "CharacterClasses.h"

namespace {
char LowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerChar(c);
    return lower;
}

long double PresetPi() {
    // 0xC90FDAA22168C234 / 2^62, built exactly from its significand.
    constexpr unsigned long long significand = 0xC90FDAA22168C234ULL;
    return std::ldexp(static_cast<long double>(significand), -62);
}

namespace {
// Up to this many entries a scan beats hashing the name: the plotter looks
// "x" up in a table of two before every one of its evaluations.
constexpr std::int32_t kLargestScannedTable = 16;

// Compares without building a lowercase copy.
bool EqualsLowered(std::string_view stored, std::string_view name) {
    if (stored.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (stored[i] != LowerChar(name[i])) return false;
    return true;
}
}  // namespace

std::int32_t TConstante::ScanLower(std::string_view lowerName) const {
    for (std::int32_t i = 0, end = Entries(); i < end; ++i)
        if (Names[i] == lowerName) return i;
    return -1;
}

bool TConstante::IndexIsCurrent() const {
    return indexed_ == CurrentLayout();
}

void TConstante::BuildIndex() const {
    index_.clear();
    const std::int32_t entries = Entries();
    index_.reserve(static_cast<std::size_t>(entries));
    for (std::int32_t i = 0; i < entries; ++i) index_.try_emplace(Names[i], i);
    indexed_ = CurrentLayout();
}

// A hit that no longer holds its name means the arrays were edited in place:
// the index is built again and asked once more.
std::int32_t TConstante::IndexOfLower(std::string_view lowerName) const {
    if (Entries() <= kLargestScannedTable) return ScanLower(lowerName);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!IndexIsCurrent()) BuildIndex();
        const auto found = index_.find(std::string(lowerName));
        if (found == index_.end()) return -1;
        const std::int32_t i = found->second;
        if (i < Entries() && Names[i] == lowerName) return i;
        indexed_ = Layout{};
    }
    return ScanLower(lowerName);
}

std::int32_t TConstante::IndexOf(std::string_view name) const {
    if (Entries() > kLargestScannedTable) return IndexOfLower(LowerAscii(name));
    for (std::int32_t i = 0, end = Entries(); i < end; ++i)
        if (EqualsLowered(Names[i], name)) return i;
    return -1;
}

bool TConstante::Find(std::string_view name, long double& value) const {
    const std::int32_t index = IndexOf(name);
    if (index < 0) return false;
    value = Values[index];
    return true;
}

void TConstante::SetValue(std::string_view name, long double value) {
    const std::int32_t index = IndexOf(name);
    if (index < 0)
        Add(name, value);
    else
        Values[index] = value;
}

// The index follows the new entry, so that adding n names costs time in n.
std::int32_t TConstante::Add(std::string_view name, long double value) {
    std::string lower = LowerAscii(name);
    const std::int32_t existing = IndexOfLower(lower);
    if (existing >= 0) return existing;
    const bool indexCurrent = Entries() > kLargestScannedTable && IndexIsCurrent();
    const auto added = static_cast<std::int32_t>(Names.size());
    if (indexCurrent) index_.try_emplace(lower, added);
    Names.push_back(std::move(lower));
    Values.push_back(value);
    Count = static_cast<std::int32_t>(Names.size());
    if (indexCurrent) indexed_ = CurrentLayout();
    return Count - 1;
}

void TConstante::TruncateTo(std::int32_t entries) {
    const std::int32_t kept = std::max(entries, 0);
    if (kept >= static_cast<std::int32_t>(Names.size()) && kept >= Count) return;
    const bool indexCurrent = IndexIsCurrent();
    while (static_cast<std::int32_t>(Names.size()) > kept) {
        if (indexCurrent) {
            const auto found = index_.find(Names.back());
            if (found != index_.end() &&
                found->second == static_cast<std::int32_t>(Names.size()) - 1)
                index_.erase(found);
        }
        Names.pop_back();
    }
    Values.resize(std::min(Values.size(), Names.size()));
    Count = static_cast<std::int32_t>(Names.size());
    if (indexCurrent) indexed_ = CurrentLayout();
}

void TConstante::Reset() {
    index_.clear();
    indexed_ = Layout{};
    Names.assign(1, "pi");
    Values.assign(1, PresetPi());
    Count = 1;
}

std::string_view TrimControls(std::string_view text) {
    const auto isControlOrBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isControlOrBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isControlOrBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsValidName(std::string_view text) {
    const std::string lower = LowerAscii(text);
    const std::string_view name = TrimControls(lower);
    if (name.empty() || OperatorCode(name) != 0) return false;
    if (name.front() != '_' && !IsLetter(name.front())) return false;
    for (char c : name.substr(1))
        if (c != '_' && !IsLetter(c) && !IsDigit(c)) return false;
    // Such a name could be stored but never read back.
    if (StartsWithExponentMarker(name)) return false;
    return true;
}
