// Binding a program's names to the entries of a constant table, for every
// run: the interpreter's, generated code's and the error locator's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Program.h"
#include "UOperateur.h"

// Looks program name `i` up in the table again: the slow path.
void RebindName(const TProgram& program, const TConstante& table, std::size_t i,
                std::int32_t* slots, const long double** values);

// Points values[i] at the table's entry for program name i, or at null when
// the table has no such name. slots[i] is where the name was found the last
// time (-1 at first): that entry is checked first, and only when it no
// longer holds the name is the name looked up again, out of the loop's way.
// The pointers are taken afresh at every run, so they never outlive the
// storage they point into, however the table was grown, reset, renamed or
// copied since.
inline void BindNames(const TProgram& program, const TConstante& table, std::int32_t* slots,
                      const long double** values) {
    const std::size_t count = program.names.size();
    if (count == 0) return;
    const std::string* const names = program.names.data();
    const std::string* const stored = table.Names.data();
    const long double* const entries = table.Values.data();
    const auto size = static_cast<std::size_t>(table.Entries());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t slot = slots[i];
        // Names are short: a loop beats a call to memcmp.
        bool same = static_cast<std::size_t>(slot) < size && stored[slot].size() == names[i].size();
        for (std::size_t c = 0; same && c < names[i].size(); ++c)
            same = stored[slot][c] == names[i][c];
        if (same) [[likely]]
            values[i] = entries + slot;
        else
            RebindName(program, table, i, slots, values);
    }
}
