// Binding a program's names to the entries of a constant table, for every
// run: the interpreter's, generated code's and the error locator's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Program.h"
#include "UOperateur.h"

// BindNames from program name `first` on, where the name there no longer
// stands where it was found: the slow path, out of the loop's way.
void RebindNamesFrom(const TProgram& program, const TConstante& table, std::size_t first,
                     std::int32_t* slots, const long double** values);

// Points values[i] at the table's entry for program name i, or at null when
// the table has no such name. slots[i] is where the name was found the last
// time (-1 at first): that entry is checked first, and only when it no
// longer holds the name is the name looked up again. The pointers are taken
// afresh at every run, so they never outlive the storage they point into,
// however the table was grown, reset, renamed or copied since.
inline void BindNames(const TProgram& program, const TConstante& table, std::int32_t* slots,
                      const long double** values) {
    const std::size_t count = program.names.size();
    if (count == 0) return;
    const std::string* const names = program.names.data();
    const std::string* const stored = table.Names.data();
    const long double* const entries = table.Values.data();
    for (std::size_t i = 0; i < count; ++i) {
        const auto slot = static_cast<std::size_t>(slots[i]);
        if (!table.HasEntry(slot) || stored[slot].size() != names[i].size()) [[unlikely]]
            return RebindNamesFrom(program, table, i, slots, values);
        // Names are short: a loop beats a call to memcmp, and a one-letter
        // name, the most common, is one comparison before it. The first
        // byte is there even in an empty name, as its terminator.
        const char* const have = stored[slot].data();
        const char* const want = names[i].data();
        bool same = have[0] == want[0];
        for (std::size_t c = 1, length = names[i].size(); same && c < length; ++c)
            same = have[c] == want[c];
        if (!same) [[unlikely]]
            return RebindNamesFrom(program, table, i, slots, values);
        values[i] = entries + slot;
    }
}
