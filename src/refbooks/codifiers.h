#pragma once

#include <QString>
#include <optional>

namespace stadex {

// The districts (kodra) and farms (kodxoz) of the workstation's own region:
// next free codes, and the checked writes of the two editors. A write returns
// its finding; the editor shows the message and focuses the code when asked.

struct CodifierFinding {
    bool written = false;   // the row was added or renamed
    QString message;        // the notice to show
    bool focusCode = false; // the code edit gets the focus
};

// The largest code within the parent plus one; 1 for the first.
int nextDistrictCode(int region);
int nextFarmCode(int region, int district);

// Add mode: the code typed and the name typed.
CodifierFinding addDistrict(int region, const QString &codeText, const QString &name);
CodifierFinding addFarm(int region, int district, const QString &codeText, const QString &name);

// Edit mode: only the name changes; the code edit holds the row's code.
CodifierFinding renameDistrict(int region, const QString &codeText, const QString &name);
CodifierFinding renameFarm(int region, int district, const QString &codeText,
                           const QString &name);

// Deleting a district that still has farms is refused with the returned
// notice; an empty text means the row is gone.
QString deleteDistrict(int region, int district);
void deleteFarm(int region, int district, int farm);

} // namespace stadex
