#pragma once

#include "generator/FilaNovedad.h"

#include <QString>

// The working values of one source row: read by LeeFila as the source gives
// them, typed by FormateaFila, turned into the batch's row by Fila.
struct ValoresFila {
    QString tipoMov;     // the price row's state ('0-C') or the manual kind letter
    QString codigo;      // article code
    QString descripcion; // article description
    QString marca;       // description of the article's type
    QString precio;      // amounts as read
    QString precio2;
    QString costo;
    QString tasaIva;
    QString codBarra;
    QString rubro;
    QString pesable;
    QString id; // the V_MA_PRECIOS row
    // The sale-class price, read only when the price taken is the offer.
    QString precioRegular;
    bool cambioCodBarra = false;
    bool noMarcar = false;

    // Cuts the texts to their widths and reads the amounts and flags.
    // `ivaPorDefecto` is the configured rate for an article without one. The
    // pending loader keeps only the letter of the state ('0-C' -> "C"); the
    // manual loader (`letraCompleta`) keeps the kind letter as read, up to
    // four characters.
    void FormateaFila(const QString& ivaPorDefecto, bool letraCompleta);

    // The batch's row of the formatted values.
    FilaNovedad Fila() const;
    // The price as the files carry it.
    QString TextoPrecio() const;
    // True when the price is above zero.
    bool PrecioPositivo() const;

private:
    // An amount: its thousandths, or its text when it has none in 64 bits.
    struct Importe {
        qint64 milesimas = 0;
        QString texto;
    };
    static Importe LeeImporte(const QString& texto);
    Importe precioVenta_, precio_, costo_;
    bool iva21_ = false;
    bool pesable_ = false;
};
