#pragma once

#include <QString>

// What the controller keeps between ticks.
struct ConnectionState {
    bool Connected = false; // this tick's search found a connected entry
    QString TimeText;       // last connection-time text
    QString AlarmText;      // last alarm text
    QString TimeWord;       // the word shown beside the time ("経過")
    bool Blink = false;     // blink phase of the connected icon
    int KnownEntries = 0;   // number of entries at the last refill of the list
    QString SetUpTime;      // time of day FunctionSetUp last showed, 8 wide
    QString SetUpDate;      // date FunctionSetUp last showed, 12 wide
};
