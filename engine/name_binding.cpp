// Binding a program's names to a constant table: the slow path, taken only
// where a name no longer stands where it was found (NameBinding.h).
#include "NameBinding.h"

void RebindNamesFrom(const TProgram& program, const TConstante& table, std::size_t first,
                     std::int32_t* slots, const long double** values) {
    const auto size = static_cast<std::size_t>(table.Entries());
    for (std::size_t i = first; i < program.names.size(); ++i) {
        const auto slot = static_cast<std::size_t>(slots[i]);
        if (slot < size && table.Names[slot] == program.names[i]) {
            values[i] = &table.Values[slot];
            continue;
        }
        slots[i] = table.IndexOf(program.names[i]);
        values[i] = slots[i] < 0 ? nullptr : &table.Values[static_cast<std::size_t>(slots[i])];
    }
}
