#pragma once

#include <QString>
#include <array>

// The numbering of the seven code lists, the same everywhere.
namespace ListCode {
constexpr int Category = 1;
constexpr int Condition = 2;
constexpr int Country = 3;
constexpr int Format = 4;
constexpr int Mint = 5;
constexpr int Seller = 6;
constexpr int Type = 7;
} // namespace ListCode

struct CodeList {
    int code;
    const char* table;      // code table
    const char* keyColumn;  // its key, also the Coin column
    const char* descColumn; // its description
    const char* query;      // the query that fills the main window's drop-down
    const char* comboName;  // the drop-down of the main window
};

// By list code 1..7 (index 0 is code 1).
const std::array<CodeList, 7>& codeLists();
const CodeList& codeList(int listCode);

// The order in which the main window refills its drop-downs: condition, sellers, types, categories,
// countries, mints, formats.
constexpr std::array<int, 7> refillOrder{ListCode::Condition, ListCode::Seller, ListCode::Type,  ListCode::Category,
                                         ListCode::Country,   ListCode::Mint,   ListCode::Format};
