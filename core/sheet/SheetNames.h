// The names a sheet defines, as the graph view's curves see them: each
// name's value after the sheet's last line (or the line where the pass
// stopped). Held read-only and shared by every curve and every worker.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "UOperateur.h"
#include "UPile.h"

class SheetNames {
public:
    SheetNames() = default;
    // The names of a sheet's table, but `x`: a curve's own variable is never
    // a sheet's.
    explicit SheetNames(const TConstante& table);

    // The value of a name (any case), if the sheet defines it.
    std::optional<long double> Find(std::string_view name) const;
    bool Empty() const { return values_.empty(); }
    friend bool operator==(const SheetNames&, const SheetNames&) = default;

private:
    std::unordered_map<std::string, long double> values_;  // lowercase names
};

using SharedSheetNames = std::shared_ptr<const SheetNames>;

// The names a whole pass over these sheet lines defines (those above a line
// that stopped it included).
SharedSheetNames NamesOfSheet(const std::vector<std::string>& lines);

// The names a compiled token list refers to, each once, lowercase, in order
// of first use.
std::vector<std::string> NamesIn(const TPile& tokens);

// Gives a compiled curve's table the sheet's value of each name the curve
// uses, other than its variable `variable`: a sheet that redefines pi gives
// the curve its value.
void BindSheetNames(TConstante& table, const TPile& tokens, const SheetNames* names,
                    std::string_view variable);
