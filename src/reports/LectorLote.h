#pragma once

#include "reports/DatosReporte.h"
#include <QString>
#include <optional>

class BaseDatos;
struct DefinicionReporte;

// Reads the rows of one batch from MV_TARVELO, in the order they were inserted, each with the price
// its article had in the latest earlier batch of the same list, and turns them into printable
// texts.
class LectorLote {
public:
    // `empresa` is the company name the header shows. Throws FalloKX: a
    // closed connection, a failed query, or no row at all.
    static DatosReporte lee(const BaseDatos& db, qint64 codigoLote,
                            const DefinicionReporte& definicion, const QString& empresa);

    // "001250500" (three implied decimals) as thousandths; none when it is no amount.
    static std::optional<qint64> milesimas(const QString& celda);
    // Thousandths as text: at least `decimales` decimals, more when needed to
    // show the value exactly.
    static QString importe(qint64 milesimas, int decimales, const QString& separador);
};
