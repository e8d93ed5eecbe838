// UPile: token construction and the list operations.
#include "UPile.h"

#include <algorithm>
#include <cstring>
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

TPile::Packed TPile::Pack(const TNiveau& token) {
    Packed packed{};
    std::memcpy(packed.value, &token.Value, sizeof packed.value);
    packed.code = token.Code;
    packed.kind = token.Kind;
    if (!token.Name.empty()) {
        names_.push_back(token.Name);
        packed.name = static_cast<std::uint32_t>(names_.size());
    }
    return packed;
}

TNiveau TPile::operator[](std::int32_t index) const {
    const Packed& packed = items_[index];
    TNiveau token;
    std::memcpy(&token.Value, packed.value, sizeof packed.value);
    token.Code = packed.code;
    token.Kind = packed.kind;
    if (packed.name != 0) token.Name = names_[packed.name - 1];
    return token;
}

long double TPile::ValueAt(std::int32_t index) const {
    long double value = 0;
    std::memcpy(&value, items_[index].value, sizeof items_[index].value);
    return value;
}

void TPile::Get(std::int32_t index, TNiveau& destination) const {
    if (index < 0 || index >= Count) return;
    destination = (*this)[index];
}

void TPile::Put(std::int32_t index, const TNiveau& token) {
    if (index < 0 || index >= Count) return;
    items_[index] = Pack(token);
    Touch();
}

std::int32_t TPile::Push(const TNiveau& token) {
    items_.push_back(Pack(token));
    Touch();
    return Count - 1;
}

void TPile::PushFrom(const TPile& other, std::int32_t index) {
    Packed packed = other.items_[index];
    if (packed.name != 0) {
        names_.push_back(other.names_[packed.name - 1]);
        packed.name = static_cast<std::uint32_t>(names_.size());
    }
    items_.push_back(packed);
    Touch();
}

std::int32_t TPile::InsertAt(const TNiveau& token, std::int32_t index) {
    index = std::max(std::min(index, Count), 0);
    items_.insert(items_.begin() + index, Pack(token));
    Touch();
    return index;
}

void TPile::DeleteAt(std::int32_t index) {
    if (Count == 0) return;
    index = std::max(std::min(index, Count - 1), 0);
    items_.erase(items_.begin() + index);
    Touch();
}

void TPile::DropTop() {
    if (items_.empty()) return;
    items_.pop_back();
    Touch();
}

// On an empty list Pop and Peek leave the destination as it was; no stage
// calls them there, but a list must not be read past its end.
void TPile::Pop(TNiveau& destination) {
    if (items_.empty()) return;
    destination = Top();
    DropTop();
}

void TPile::Peek(TNiveau& destination) const {
    if (!items_.empty()) destination = Top();
}

void TPile::Clear() {
    items_.clear();
    names_.clear();
    Touch();
}

void TPile::Reserve(std::int32_t count) {
    items_.reserve(static_cast<std::size_t>(std::max(count, 0)));
}

TPile TPile::FromTokens(const std::vector<TNiveau>& tokens) {
    TPile list;
    list.Reserve(static_cast<std::int32_t>(tokens.size()));
    for (const TNiveau& token : tokens) list.items_.push_back(list.Pack(token));
    list.Touch();
    return list;
}

void TPile::AssignNumbers(const long double* values, std::int32_t count) {
    items_.resize(static_cast<std::size_t>(count));
    names_.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        Packed& item = items_[i];
        std::memcpy(item.value, &values[i], sizeof item.value);
        item.code = 0;
        item.kind = tkNumber;
        item.name = 0;
    }
    Touch();
}
