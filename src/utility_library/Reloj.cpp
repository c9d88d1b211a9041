#include "utility_library/Reloj.h"

namespace {
QDate gHoy;
QDateTime gAhora;
} // namespace

QDate Reloj::hoy() {
    if (gHoy.isValid()) {
        return gHoy;
    }
    return ahora().date();
}

QDateTime Reloj::ahora() {
    if (gAhora.isValid()) {
        return gAhora;
    }
    return QDateTime::currentDateTime();
}

void Reloj::fijaHoy(const QDate& dia) { gHoy = dia; }

void Reloj::fijaAhora(const QDateTime& instante) {
    gAhora = instante;
    gHoy = QDate();
}

QDate Reloj::diaDeTrabajo(const QDateTime& instante, const QTime& corte) {
    const QDate dia = instante.date();
    if (corte.isValid() && instante.time() < corte) {
        return dia.addDays(-1);
    }
    return dia;
}
