#pragma once

#include "platform/dao/dao.h"

#include <QString>
#include <array>
#include <cstdint>

// The program-wide state. Everything starts at 0, False, empty text or no object.
extern QString gWorkDir;                // the working directory, ending in exactly one "/"
extern QString gDbFile;                 // gWorkDir + "numora.mdb"
extern QString gHelpFile;               // gWorkDir + "numora.hlp"
extern Database dbCoin;                 // the open collection database (exclusive)
extern Recordset rsCoin;                // dynaset over Coin in the chosen order; its current row is the coin shown
extern std::array<bool, 8> gReloadList; // by list code 1..7 (index 0 unused)
extern std::int16_t gListCode;
extern std::int16_t gReportOutput; // 1 preview, 2 text file, 3 HTML table
extern std::int16_t gReportGroup;
extern std::int32_t gReportGroupID;
extern QString gReportTable;
extern QString gFindTable;
extern bool gCancelled;
extern double gPickedDate; // OLE date
extern QString gDateOrder; // three letters of "m", "d", "y"
extern QString gDateSep;
extern bool gPictureChanged;
extern bool gReopening;
extern bool gRetryUpdate;
extern std::int16_t gLockRetries;
extern QString gTableFormat;
extern QString gTableHeader;
extern bool gRepeatHeader;
extern std::int32_t gHeaderShade;
extern std::int32_t gBodyShade;

// The colour value of red, green and blue (red in the low byte).
constexpr std::int32_t rgbColour(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

// Closes rsCoin, then dbCoin, where open, passing over any error of the close: used on the way out, where
// nothing could report it.
void closeCollectionQuietly();

// Puts every program-wide value back to its start (tests).
void resetProgramState();
