// UPile: the token record and the token list that every stage of the engine
// hands to the next, used both as a list (index access, insert, delete) and
// as a stack (push, pop, peek at its end).
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

static_assert(LDBL_MANT_DIG == 64, "tokens pack the 80-bit extended format");

// Token kinds. The values are fixed; 4 is unused and 0 is the kind of an
// all-zero token.
enum : std::uint8_t {
    tkNumber = 1,
    tkOperator = 2,
    tkFunction = 3,
    tkOpenParen = 5,
    tkCloseParen = 6,
    tkSeparator = 7,
    tkIdentifier = 8,
};

// One token. Only the fields its kind uses carry meaning; the others are 0
// or empty. A token is a value: copying it copies its name.
struct TNiveau {
    long double Value = 0;
    std::uint8_t Code = 0;
    std::uint8_t Kind = 0;
    std::string Name;
};

// A token with exactly these fields.
TNiveau MakeToken(std::uint8_t Kind, std::uint8_t Code, std::string Name, long double Value);

// An ordered list of tokens, index 0 first; the top of the stack is the last
// token. Tokens are held packed, 16 bytes each with their names apart, so
// that a line of ten million tokens fits in a fraction of the memory whole
// TNiveau records would take; reading a token gives a TNiveau by value.
class TPile {
public:
    std::int32_t Count = 0;  // the number of tokens; read it, never write it

    // Copies the token at index into destination; an index outside the list
    // leaves destination alone.
    void Get(std::int32_t index, TNiveau& destination) const;
    // Replaces the token at index; an index outside the list does nothing.
    void Put(std::int32_t index, const TNiveau& token);
    // Appends the token (the new top) and returns its index.
    std::int32_t Push(const TNiveau& token);
    // Inserts the token before index, clamped to 0 .. Count; returns where it went.
    std::int32_t InsertAt(const TNiveau& token, std::int32_t index);
    // Removes the token at index, clamped to the list; an empty list stays so.
    void DeleteAt(std::int32_t index);
    // Moves the top token into destination and removes it; on an empty list
    // destination is left alone.
    void Pop(TNiveau& destination);
    // Copies the top token into destination; on an empty list it is left alone.
    void Peek(TNiveau& destination) const;
    // Removes every token.
    void Clear();

    // The token at index (which must be inside the list), and the top one.
    TNiveau operator[](std::int32_t index) const;
    TNiveau Top() const { return (*this)[Count - 1]; }
    // One field of the token at index, without building the token.
    std::uint8_t KindAt(std::int32_t index) const { return items_[index].kind; }
    std::uint8_t CodeAt(std::int32_t index) const { return items_[index].code; }
    long double ValueAt(std::int32_t index) const;

    // Appends a copy of the token at index of another list.
    void PushFrom(const TPile& other, std::int32_t index);
    // Removes the top token, if there is one.
    void DropTop();
    // Makes room for count tokens without touching the memory.
    void Reserve(std::int32_t count);

    // Changes each time the list does; a cache built from the list records it
    // to tell whether the list is still the one it was built from.
    std::uint64_t Version() const { return version_; }

    // Builds a list from tokens in one step.
    static TPile FromTokens(const std::vector<TNiveau>& tokens);
    // Replaces the contents with number tokens of the given values.
    void AssignNumbers(const long double* values, std::int32_t count);

private:
    // A token without its name: the extended value's significant bytes, the
    // code, the kind, and 1 + the index of its name in names_ (0: none).
    struct Packed {
        unsigned char value[10];
        std::uint8_t code;
        std::uint8_t kind;
        std::uint32_t name;
    };
    static_assert(sizeof(Packed) == 16);

    std::uint32_t AddName(const std::string& name);
    void DropName(std::uint32_t name);
    static void Fill(Packed& packed, const TNiveau& token, std::uint32_t name);
    // Adds the token's name, makes its slot with makeSlot, and fills it.
    template <class MakeSlot>
    void Store(const TNiveau& token, MakeSlot makeSlot);
    void Touch();

    std::vector<Packed> items_;
    std::vector<std::string> names_;  // a name no token points at any more stays until Clear
    std::uint64_t version_ = 0;
};
