#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// "Today" and "now" come from here, so tests and the unattended command can
// move the program to another day.
//
// Two things are kept apart: the instant (ahora), which stamps logs, files
// and retransmissions and is always the real clock unless a test fixes it,
// and the working day (hoy), the day whose price changes a batch carries.
// The unattended command may set the working day (--hoy, or the evening a
// run after midnight stands for) without moving any stamp.
class Reloj {
public:
    // The working day: the one fixed by fijaHoy, else the date of ahora().
    static QDate hoy();
    static QDateTime ahora();
    // Fixes the working day only; the instant keeps running. Null: the date of ahora().
    static void fijaHoy(const QDate& dia);
    // Fixes the whole instant (tests), and with it the working day. Null: real clock.
    static void fijaAhora(const QDateTime& instante);
    // The working day of an unattended run started at `instante`: a run
    // after midnight and before `corte` belongs to the previous evening.
    // A null or midnight `corte` keeps the calendar day.
    static QDate diaDeTrabajo(const QDateTime& instante, const QTime& corte);
};
