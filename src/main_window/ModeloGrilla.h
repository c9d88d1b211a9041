#pragma once

#include "generator/FilasLote.h"

#include <QAbstractTableModel>
#include <QTimer>

// The batch's rows as the grid's Qt table model: headers from the row's
// column table, cells made into text as the view asks for them, never
// copied. The grid always shows at least one row: a blank one while nothing
// is loaded.
//
// Rows that a loader adds reach the view in batches (at most every
// quarter of a second, and at sincroniza()), so that a load of many rows does not
// pay for one view update per row.
class ModeloGrilla : public QAbstractTableModel, private FilasLote::Observador {
    Q_OBJECT
public:
    explicit ModeloGrilla(FilasLote& filas, QObject* padre = nullptr);
    ~ModeloGrilla() override;

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

    // Tells the view about every row added so far.
    void sincroniza();
    void fijaIntervalo(int ms) { temporizador_.setInterval(ms); }

private:
    void antesDeReiniciar() override;
    void despuesDeReiniciar() override;
    void despuesDeAgregarFilas() override;
    void filaCambiada(int fila) override;
    void filaMarcada(int fila) override;
    // The view's rows for `filas` loaded rows.
    static int Visibles(int filas) { return std::max(1, filas); }

    FilasLote& filas_;
    int conocidas_ = 0; // loaded rows the view knows
    bool reiniciando_ = false;
    QTimer temporizador_;
};
