// UPile: token construction and the list operations.
#include "UPile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace {
// Versions are drawn from one counter so that two different lists never
// share one, even after a list is moved into another. Each expression object
// belongs to one thread, but lists on different threads draw from this one
// counter, so it is atomic; the only other state objects share is the cache
// of generated code and its pages, which are locked, and ErrorCode, which is
// written by whichever stage ran last in the process.
std::atomic<std::uint64_t> versionCounter{0};
}  // namespace

TNiveau MakeToken(std::uint8_t Kind, std::uint8_t Code, std::string Name, long double Value) {
    return TNiveau{Value, Code, Kind, std::move(Name)};
}

void TPile::Touch() {
    Count = static_cast<std::int32_t>(items_.size());
    version_ = versionCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The name goes in first: should the token's slot then fail to be made, the
// name is taken out again and the list is as it was.
std::uint32_t TPile::AddName(const std::string& name) {
    if (name.empty()) return 0;
    names_.push_back(name);
    return static_cast<std::uint32_t>(names_.size());
}

void TPile::DropName(std::uint32_t name) {
    if (name != 0) names_.pop_back();
}

// Fills a slot already in place: building the 16 bytes on the stack and
// copying them in would read back a 16-byte value just written in parts,
// which the processor cannot forward from its store buffer.
void TPile::Fill(Packed& packed, const TNiveau& token, std::uint32_t name) {
    std::memcpy(packed.value, &token.Value, sizeof packed.value);
    packed.code = token.Code;
    packed.kind = token.Kind;
    packed.name = name;
}

template <class MakeSlot>
void TPile::Store(const TNiveau& token, MakeSlot makeSlot) {
    const std::uint32_t name = AddName(token.Name);
    Packed* slot = nullptr;
    try {
        slot = &makeSlot();
    } catch (...) {
        DropName(name);
        throw;
    }
    Fill(*slot, token, name);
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
    Store(token, [&]() -> Packed& { return items_[index]; });
    Touch();
}

std::int32_t TPile::Push(const TNiveau& token) {
    Store(token, [&]() -> Packed& { return items_.emplace_back(); });
    Touch();
    return Count - 1;
}

void TPile::PushFrom(const TPile& other, std::int32_t index) {
    const std::uint32_t otherName = other.items_[index].name;
    const std::uint32_t name = otherName == 0 ? 0 : AddName(other.names_[otherName - 1]);
    try {
        items_.push_back(other.items_[index]);  // copied whole, its name changed in place
    } catch (...) {
        DropName(name);
        throw;
    }
    items_.back().name = name;
    Touch();
}

std::int32_t TPile::InsertAt(const TNiveau& token, std::int32_t index) {
    index = std::max(std::min(index, Count), 0);
    Store(token, [&]() -> Packed& { return *items_.emplace(items_.begin() + index); });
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
    for (const TNiveau& token : tokens)
        list.Store(token, [&]() -> Packed& { return list.items_.emplace_back(); });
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
