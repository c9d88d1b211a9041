#include "runtime/MensajesQt.h"

#include "runtime/ModGlobal.h"
#include "utility_library/LogKX.h"
#include "utility_library/Reloj.h"

#include <QMessageLogContext>
#include <cstdio>

namespace {

void Maneja(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtFatalMsg) {
        // Qt aborts once this returns: its text is the only word left.
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        std::fflush(stderr);
        return;
    }
    if (!MensajesQt::VaAlRegistro(tipo)) {
        return;
    }
    // Writing the log may make Qt say something again: that is dropped.
    thread_local bool escribiendo = false;
    if (escribiendo) {
        return;
    }
    escribiendo = true;
    try {
        LogKX::agrega(ModGlobal::CarpetaLogErrores() + QStringLiteral("KXERR.LOG"),
                      LogKX::linea(Reloj::ahora(), LogKX::textoRutina(QStringLiteral("Qt")),
                                   texto.simplified(), 0));
    } catch (...) {
        // The log is the last resort: a line it cannot take is lost.
    }
    escribiendo = false;
}

} // namespace

bool MensajesQt::VaAlRegistro(QtMsgType tipo) {
    return tipo == QtCriticalMsg;
}

void MensajesQt::Instala() {
    if (qEnvironmentVariableIntValue("TARVELO_MENSAJES_QT") != 0) {
        return;
    }
    qInstallMessageHandler(&Maneja);
}
