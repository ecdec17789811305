/*
 * Holds one fixed table describing the code lists and looks entries up by list code. Lookup goes
 * by position, so the entries must stay in the order of their codes.
 */
#include "common/list_codes.h"

#include <stdexcept>

const std::array<CodeList, 7>& codeLists() {
    // Built on the first call and kept until the program ends, so returned references stay valid.
    static const std::array<CodeList, 7> lists{{
        {ListCode::Category, "category", "catid", "catdesc", "Select * from category order by catdesc", "cmbCat"},
        {ListCode::Condition, "condition", "conid", "Condesc", "Select * from condition order by Condesc", "cmbCon"},
        {ListCode::Country, "country", "couid", "coudesc", "Select * from country order by coudesc", "cmbCou"},
        {ListCode::Format, "format", "forid", "fordesc", "Select * from format order by forDesc", "cmbFor"},
        {ListCode::Mint, "mint", "minid", "mindesc", "Select * from mint order by minDesc", "cmbMin"},
        {ListCode::Seller, "boughtfrom", "bouid", "bouDesc", "Select * from boughtfrom order by bouDesc", "cmbBou"},
        {ListCode::Type, "type", "typid", "typdesc", "Select * from type order by typDesc", "cmbTyp"},
    }};
    return lists;
}

const CodeList& codeList(int listCode) {
    // Checked before the index is made: code 3 reads index 2, the country, while 0 would turn into
    // a huge unsigned index.
    if (listCode < 1 || listCode > int(codeLists().size()))
        throw std::out_of_range("list code out of range");
    return codeLists()[std::size_t(listCode - 1)];
}
