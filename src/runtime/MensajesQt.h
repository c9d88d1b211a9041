#pragma once

#include <QString>
#include <QtGlobal>

// Qt's own lines ("QSqlQuery::exec: database not open", "QPixmap::scaleWidth:
// Pixmap is a null pixmap") are English notes for developers: they never
// reach the operator's or the journal's standard error, where the program
// speaks Spanish and the journal is read for the program's own words. Each
// failure the program meets is told in its own message; Qt's notes of a
// failure of its own (critical) go to KXERR.LOG; the rest are dropped. A
// fatal one still ends the program with its text, as Qt does.
// TARVELO_MENSAJES_QT=1 lets every line through, for whoever debugs.
namespace MensajesQt {
// Installs the handler for the whole process (both programs' mains).
void Instala();
// Where a message of `tipo` goes: true when it is written to KXERR.LOG.
bool VaAlRegistro(QtMsgType tipo);
} // namespace MensajesQt
