#include "main_window/ModeloGrilla.h"

#include <QColor>

ModeloGrilla::ModeloGrilla(FilasLote& filas, QObject* padre)
    : QAbstractTableModel(padre), filas_(filas) {
    conocidas_ = filas_.Cantidad();
    temporizador_.setSingleShot(true);
    temporizador_.setInterval(250);
    connect(&temporizador_, &QTimer::timeout, this, &ModeloGrilla::sincroniza);
    filas_.fijaObservador(this);
}

ModeloGrilla::~ModeloGrilla() {
    filas_.fijaObservador(nullptr);
}

int ModeloGrilla::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : Visibles(conocidas_);
}

int ModeloGrilla::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : FilaNovedad::Columnas;
}

QVariant ModeloGrilla::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::ToolTipRole)) {
        return QVariant();
    }
    const int fila = indice.row() + 1;
    if (fila > conocidas_ || fila > filas_.Cantidad() || indice.column() >= FilaNovedad::Columnas) {
        return QString();
    }
    return filas_.Texto(fila, indice.column());
}

QVariant ModeloGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Vertical) {
        // Rows whose records would leave the fixed layout, or whose prices
        // look implausible, stand out; the tooltip says why.
        const bool marcada = seccion < filas_.Cantidad() && filas_.Marcada(seccion + 1);
        if (rol == Qt::DisplayRole) {
            return marcada ? QStringLiteral("! %1").arg(seccion + 1) : QVariant(seccion + 1);
        }
        if (rol == Qt::ForegroundRole && marcada) {
            return QColor(Qt::red);
        }
        if (rol == Qt::ToolTipRole && marcada) {
            return filas_.Motivos(seccion + 1);
        }
        return QVariant();
    }
    if (rol != Qt::DisplayRole || seccion < 0 || seccion >= FilaNovedad::Columnas) {
        return QVariant();
    }
    return FilaNovedad::Encabezados()[seccion];
}

void ModeloGrilla::sincroniza() {
    temporizador_.stop();
    const int antes = conocidas_;
    const int ahora = filas_.Cantidad();
    if (ahora <= antes) {
        return;
    }
    if (Visibles(ahora) > Visibles(antes)) {
        beginInsertRows(QModelIndex(), Visibles(antes), Visibles(ahora) - 1);
        conocidas_ = ahora;
        endInsertRows();
    } else {
        conocidas_ = ahora;
    }
    if (antes == 0) {
        // The blank row the grid showed now holds the first loaded row.
        Q_EMIT dataChanged(index(0, 0), index(0, FilaNovedad::Columnas - 1));
    }
}

void ModeloGrilla::antesDeReiniciar() {
    temporizador_.stop();
    if (!reiniciando_) {
        reiniciando_ = true;
        beginResetModel();
    }
}

void ModeloGrilla::despuesDeReiniciar() {
    conocidas_ = filas_.Cantidad();
    if (reiniciando_) {
        reiniciando_ = false;
        endResetModel();
    }
}

void ModeloGrilla::despuesDeAgregarFilas() {
    if (!temporizador_.isActive()) {
        temporizador_.start();
    }
}

void ModeloGrilla::filaMarcada(int fila) {
    if (fila >= 1 && fila <= Visibles(conocidas_)) {
        Q_EMIT headerDataChanged(Qt::Vertical, fila - 1, fila - 1);
    }
}

void ModeloGrilla::filaCambiada(int fila) {
    // Rows the view does not know yet arrive with the next batch.
    if (fila < 1 || fila > conocidas_) {
        return;
    }
    Q_EMIT dataChanged(index(fila - 1, 0), index(fila - 1, FilaNovedad::Columnas - 1));
}
