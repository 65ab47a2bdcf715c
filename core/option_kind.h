#pragma once
// How a console option reads its value.

namespace pixalto {

enum class OptionKind {
    Path,       // short form (value is the next parameter) or --name=value; quoted parts joined
    Extension,  // short form or --name=value; no joining
    Keyword,    // --name=value, a keyword of a numbered vocabulary
    Number,     // --name=value, a whole number
    Decimal,    // --name=value, a decimal number
    Text,       // --name=value; quoted parts joined
    Switch,     // the option alone
};

}  // namespace pixalto
