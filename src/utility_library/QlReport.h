#pragma once

#include <QString>
#include <QtGlobal>

// What a batch report is printed for: the report's name, the batch (by its
// code, already read as a number) and the company name its header shows.
struct PedidoReporte {
    QString reporte; // "RP_Tarvelo" (the witness) or "MA_PRE3" (the labels)
    qint64 codigoLote = 0;
    QString empresa;
};

// The report printer. Reports are looked up by name in the report folder;
// the printing itself is provided by whoever installs an implementation.
class QlReport {
public:
    struct Impresora {
        virtual ~Impresora() = default;
        virtual void Imprime(const QString& carpeta, const PedidoReporte& pedido) = 0;
    };

    static void RutaReportes(const QString& carpeta);
    static QString Ruta();
    static void Imprime(const PedidoReporte& pedido);
    // Does not take ownership.
    static void fijaImpresora(Impresora* i);
};
