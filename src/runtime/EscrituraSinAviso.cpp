#include "runtime/EscrituraSinAviso.h"

#include "runtime/ErroresOperador.h"
#include "utility_library/LogKX.h"
#include "utility_library/Reloj.h"

EscrituraSinAviso::~EscrituraSinAviso() {
    if (!primera_) {
        return;
    }
    try {
        LogKX::agrega(ModGlobal::CarpetaLogErrores() + QStringLiteral("KXERR.LOG"),
                      LogKX::linea(Reloj::ahora(), LogKX::textoRutina(rutina_),
                                   LogKX::mensaje(*primera_), 0));
    } catch (...) {
        // The log is the last resort: a line it cannot take is lost.
    }
}

void EscrituraSinAviso::anota(const ErrorKX& e) noexcept {
    try {
        if (!primera_) {
            primera_ = e;
        }
    } catch (...) {
        // Out of memory for the copy: the failure goes unrecorded.
    }
}
