#pragma once

#include <QAnyStringView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The batch grid as a model of its own: rows and columns of text addressed by
// index, row 0 holding the headers. A row's cells are kept as one text, with
// the end offset of every cell, in large shared blocks: one byte a character
// when the row is all Latin-1 (a batch row always is, its files being
// Windows-1252), two otherwise. A cell holding its column's common text (the
// fixed texts every batch row repeats) is not stored again. A batch of
// 100,000 rows thus holds about 11 MB of text in a dozen allocations, and its
// offsets take one byte a cell while rows are shorter than 256 characters.
class GrillaLote {
public:
    // Told about changes, for a view that shows the grid.
    class Observador {
    public:
        virtual ~Observador() = default;
        // Rows or columns were replaced wholesale (Clear, FijaRows, FijaCols).
        virtual void antesDeReiniciar() {}
        virtual void despuesDeReiniciar() {}
        // Rows [desde, hasta] are being added at the bottom.
        virtual void antesDeAgregarFilas(int desde, int hasta) { (void)desde, (void)hasta; }
        virtual void despuesDeAgregarFilas() {}
        // Cell (fila, col) changed; col -1: the whole row.
        virtual void celdaCambiada(int fila, int col) { (void)fila, (void)col; }
        // Row `fila` was flagged or unflagged.
        virtual void filaMarcada(int fila) { (void)fila; }
    };

    static constexpr int AnchoPorDefecto = -1;

    GrillaLote();

    int Rows() const { return int(filas_.size()); }
    int Cols() const { return cols_; }
    // Rows added at the bottom are blank; rows cut at the bottom are dropped.
    void FijaRows(int filas);
    // Existing cells of the kept columns stay.
    void FijaCols(int columnas);

    QString Texto(int fila, int col) const;
    // The cell's text without a copy (Latin-1 or UTF-16); valid until the
    // grid is cleared or cut.
    QAnyStringView Celda(int fila, int col) const;
    // Appends the cell's text to `destino`.
    void AgregaCelda(int fila, int col, QString& destino) const;
    // True when the cell holds nothing but blanks.
    bool CeldaEnBlanco(int fila, int col) const;
    void FijaTexto(int fila, int col, const QString& texto);
    // Writes cells 0 .. celdas.size()-1 of the row at once.
    void FijaFila(int fila, const QString* celdas, int cantidad);
    QStringList Fila(int fila) const;
    // Adds a blank row at the bottom.
    void AgregaFila();
    // Room for `filas` rows in all, so that a load of known size grows its
    // storage once instead of doubling it (and holding both copies) again and again.
    void Reserva(int filas);

    // Empties every cell; rows and columns stay.
    void Clear();

    int ColWidth(int col) const;
    void FijaColWidth(int col, int ancho);

    // Rows flagged for the operator's attention (a record that leaves the
    // fixed layout, an implausible price), each with the reasons why, one
    // line each; dropped with the rows.
    void FijaMarcada(int fila, bool marcada);
    // Flags the row and adds a reason.
    void AgregaMotivo(int fila, const QString& motivo);
    bool Marcada(int fila) const { return marcadas_.contains(fila); }
    QString Motivos(int fila) const { return marcadas_.value(fila); }
    void QuitaMarcas();
    static const QString kFueraDeFormato;

    void fijaObservador(Observador* o) { observador_ = o; }

private:
    // Where a row's stored text starts: a block and a byte offset in it;
    // `ancho`: two bytes a character; `comunes`: the cells (of the first 32)
    // that hold their column's common text, which the row does not store.
    struct RefFila {
        quint32 desde = 0;
        quint32 bloque : 31;
        quint32 ancho : 1;
        quint32 comunes = 0;
        RefFila() : bloque(0), ancho(0) {}
    };
    static constexpr int kColumnasComunes = 32;
    // Offsets in the row's stored text (a common cell takes none of it).
    quint32 inicio(int fila, int col) const {
        return col == 0 ? 0 : finEn(size_t(fila) * size_t(cols_) + size_t(col) - 1);
    }
    quint32 fin(int fila, int col) const {
        return finEn(size_t(fila) * size_t(cols_) + size_t(col));
    }
    quint32 finEn(size_t i) const {
        switch (bytesFin_) {
        case 1:
            return fines8_[i];
        case 2:
            return fines16_[i];
        default:
            return fines32_[i];
        }
    }
    void fijaFin(size_t i, quint32 valor);
    void ensanchaFines(quint32 maximo);
    void redimensionaFines(size_t n);
    void reservaFines(size_t n);
    void verifica(int fila, int col) const;
    // Every cell of the row, in column order.
    std::vector<QString> celdasDe(int fila) const;
    // Stores the row's Cols() cells.
    void guardaCeldas(int fila, const QString* celdas);
    char* reservaBytes(size_t bytes, bool alineado, quint32& bloque, quint32& desde);
    void liberaTextos();

    int cols_ = 0;
    std::vector<RefFila> filas_;
    // Blocks of row texts; rows are appended to the last one. A row written
    // again takes new room (the grid is written once per load, so the old
    // room is seldom wasted).
    std::vector<std::unique_ptr<char[]>> bloques_;
    size_t usado_ = 0;      // bytes taken in the last block
    size_t tamanoUltimo_ = 0;
    // Rows() * Cols(): end of every cell within its row, in 1, 2 or 4 bytes
    // each as the longest row needs (a batch row is ~130 characters).
    std::vector<quint8> fines8_;
    std::vector<quint16> fines16_;
    std::vector<quint32> fines32_;
    int bytesFin_ = 1;
    // Each column's common text: its first non-empty text in a loaded row.
    std::vector<QString> comunes_;
    std::vector<int> anchos_;
    QHash<int, QString> marcadas_;
    Observador* observador_ = nullptr;
};
