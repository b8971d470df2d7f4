#pragma once

#include <QString>
#include <array>

namespace stadex {

// The program-wide state every window reads and writes: the program folder,
// the current record key with its names, and the flags of the entry window.
struct RecordKey {
    QString kobl, krn, kh, kkh, kpor, ktip, god;
};

struct AppState {
    QString exeDir;          // program folder, with a trailing '/'
    QString dbPathFromIni;   // the database the first line of stadex.ini names
    QString inDir, outDir, archDir, docDir;
    QString helpFilePath;

    RecordKey key;           // CurKobl … CurGod
    QString curOblName, curRajName, curXozName, curKatXozName, curPorName, curTypName;
    QString districtPick;
    QString curBreedGroup;

    std::array<bool, 18> recordExists{}; // per report table, in table order
    bool singleTableMode = false;
    int correctTableNo = 0;
};

AppState &appState();

// The file of that name in the program folder when it is there, else the one
// installed beside the executable (help file, workbook templates).
QString installedFile(const QString &exeDir, const QString &fileName);
void resetAppState();

} // namespace stadex
