// UPile: token construction and the list operations.
#include "UPile.h"

#include <algorithm>
#include <utility>

namespace {
// Versions are drawn from one counter so that two different lists never
// share one, even after a list is moved into another. The engine runs on one
// thread (its error code is process-wide), so a plain counter suffices.
std::uint64_t versionCounter = 0;
}  // namespace

TNiveau MakeToken(std::uint8_t Kind, std::uint8_t Code, std::string Name, long double Value) {
    return TNiveau{Value, Code, Kind, std::move(Name)};
}

void TPile::Touch() {
    Count = static_cast<std::int32_t>(items_.size());
    version_ = ++versionCounter;
}

void TPile::Get(std::int32_t index, TNiveau& destination) const {
    if (index < 0 || index >= Count) return;
    destination = items_[index];
}

void TPile::Put(std::int32_t index, const TNiveau& token) {
    if (index < 0 || index >= Count) return;
    items_[index] = token;
    Touch();
}

std::int32_t TPile::Push(TNiveau token) {
    items_.push_back(std::move(token));
    Touch();
    return Count - 1;
}

std::int32_t TPile::InsertAt(TNiveau token, std::int32_t index) {
    index = std::max(std::min(index, Count), 0);
    items_.insert(items_.begin() + index, std::move(token));
    Touch();
    return index;
}

void TPile::DeleteAt(std::int32_t index) {
    if (Count == 0) return;
    index = std::max(std::min(index, Count - 1), 0);
    items_.erase(items_.begin() + index);
    Touch();
}

// On an empty list Pop and Peek leave the destination as it was; no stage
// calls them there, but a list must not be read past its end.
void TPile::Pop(TNiveau& destination) {
    if (items_.empty()) return;
    destination = std::move(items_.back());
    items_.pop_back();
    Touch();
}

void TPile::Peek(TNiveau& destination) const {
    if (!items_.empty()) destination = items_.back();
}

void TPile::Clear() {
    items_.clear();
    Touch();
}

TPile TPile::FromTokens(std::vector<TNiveau> tokens) {
    TPile list;
    list.items_ = std::move(tokens);
    list.Touch();
    return list;
}

std::vector<TNiveau> TPile::TakeTokens() {
    std::vector<TNiveau> tokens = std::move(items_);
    items_.clear();
    Touch();
    return tokens;
}

void TPile::AssignNumbers(const long double* values, std::int32_t count) {
    items_.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        TNiveau& item = items_[i];
        item.Value = values[i];
        item.Code = 0;
        item.Kind = tkNumber;
        item.Name.clear();
    }
    Touch();
}
