/*
 * Runs a sheet once, keeps the final value of its names in a map, and copies into a curve's table
 * those its tokens use. Keys are lowercase, and each lookup lowercases its name first, so case
 * makes no difference.
 */
#include "SheetNames.h"

#include <algorithm>

#include "SheetSession.h"

SheetNames::SheetNames(const TConstante& table) {
    const std::int32_t entries = table.Entries();
    for (std::int32_t i = 0; i < entries; ++i) {
        std::string name = LowerAscii(table.Names[static_cast<std::size_t>(i)]);
        if (name == "x") continue;
        // If two entries differ only in case, the later one wins.
        values_.insert_or_assign(std::move(name), table.Values[static_cast<std::size_t>(i)]);
    }
}

SharedSheetNames NamesOfSheet(const std::vector<std::string>& lines) {
    SheetSession sheet;
    sheet.Run(lines);
    return std::make_shared<const SheetNames>(sheet.Table());
}

std::optional<long double> SheetNames::Find(std::string_view name) const {
    const auto found = values_.find(LowerAscii(name));
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> NamesIn(const TPile& tokens) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < tokens.Count; ++i) {
        if (tokens.KindAt(i) != tkIdentifier) continue;
        std::string name = LowerAscii(tokens[i].Name);
        // The linear search keeps the order of first use, which a set would lose.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

void BindSheetNames(TConstante& table, const TPile& tokens, const SheetNames* names,
                    std::string_view variable) {
    if (names == nullptr || names->Empty()) return;
    const std::string own = LowerAscii(variable);
    for (const std::string& name : NamesIn(tokens)) {
        // A curve in t keeps its own t even when the sheet defines t = 3.
        if (name == own) continue;
        if (const auto value = names->Find(name)) table.SetValue(name, *value);
    }
}
