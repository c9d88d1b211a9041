#pragma once

#include "generator/FilaNovedad.h"

#include <QAnyStringView>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The rows of a batch, stored compactly. Rows are numbered from 1, as the
// operator reads them in every message and mark; there is no header row and
// no column width here (those are the window's). A row keeps its amounts as
// thousandths and its flags as bits; its texts are kept as one run of
// characters with the end of each, in large shared blocks: one byte a
// character when the row is all Latin-1 (a batch row always is, its files
// being Windows-1252), two otherwise. A text that repeats its column's
// common text (the fixed texts every row carries) is not stored again. A
// batch of 100,000 rows thus holds about 7 MB of text in a few allocations.
class FilasLote {
public:
    // Told about changes, for a view that shows the rows.
    class Observador {
    public:
        virtual ~Observador() = default;
        // The rows were replaced wholesale (Vacia, Recorta).
        virtual void antesDeReiniciar() {}
        virtual void despuesDeReiniciar() {}
        // Rows [desde, hasta] are being added at the bottom.
        virtual void antesDeAgregarFilas(int desde, int hasta) { (void)desde, (void)hasta; }
        virtual void despuesDeAgregarFilas() {}
        // Row `fila` changed.
        virtual void filaCambiada(int fila) { (void)fila; }
        // Row `fila` was flagged or unflagged.
        virtual void filaMarcada(int fila) { (void)fila; }
    };

    FilasLote();

    int Cantidad() const { return int(filas_.size()); }
    bool Vacias() const { return filas_.empty(); }

    // Adds the row at the bottom; gives its number. A control character (a
    // line break, a tab, a NUL) inside a text would break the fixed-length
    // record it goes into: it is stored as a blank.
    int Agrega(const FilaNovedad& fila);
    // Writes row `numero` again.
    void Fija(int numero, const FilaNovedad& fila);
    FilaNovedad Fila(int numero) const;
    // Keeps rows 1 .. `cantidad`.
    void Recorta(int cantidad);
    // Drops every row and every mark.
    void Vacia();
    // Room for `filas` rows in all, so that a load of known size grows its
    // storage once instead of doubling it (and holding both copies) again and again.
    void Reserva(int filas);

    // The cell's text as the files and the batch table get it.
    QString Texto(int numero, int columna) const;
    // Appends the cell's text to `destino` without a copy of its own.
    void AgregaTexto(int numero, int columna, QString& destino) const;
    // The cell's length in characters.
    qsizetype Largo(int numero, int columna) const;
    // True when every character of the cell has a Windows-1252 code.
    bool Representable(int numero, int columna) const;
    // An amount column in thousandths; for a cell kept as text, its text read
    // as a whole number of thousandths (none when it is no number).
    std::optional<qint64> Importe(int numero, int columna) const;
    // True when no cell the window shows holds anything but blanks (a row
    // read back from a batch table where nothing was stored).
    bool EnBlanco(int numero) const;

    // Rows flagged for the operator's attention (a record that leaves the
    // fixed layout, an implausible price), each with the reasons why, one
    // line each; dropped with the rows.
    void FijaMarcada(int numero, bool marcada);
    // Flags the row and adds a reason.
    void AgregaMotivo(int numero, const QString& motivo);
    bool Marcada(int numero) const { return marcadas_.contains(numero); }
    QString Motivos(int numero) const { return marcadas_.value(numero); }
    void QuitaMarcas();
    // Drops every reason that begins with `inicio`; a row left with none is
    // no longer flagged.
    void QuitaMotivos(const QString& inicio);
    static const QString kFueraDeFormato;

    void fijaObservador(Observador* o) { observador_ = o; }

private:
    // The columns kept as text, in the order of their runs.
    static constexpr int kTextos = 12;
    static constexpr std::array<int, kTextos> kColumnasTexto = {
        FilaNovedad::TipoMov, FilaNovedad::CodInterno, FilaNovedad::Descripcion,
        FilaNovedad::Marca,   FilaNovedad::Internos,   FilaNovedad::CondIva,
        FilaNovedad::Fijo,    FilaNovedad::CodBarra,   FilaNovedad::Rubro,
        FilaNovedad::Aux1,    FilaNovedad::Aux2,       FilaNovedad::Id};
    // The slot of a text column in kColumnasTexto; -1 for a typed one.
    static constexpr std::array<int, FilaNovedad::Columnas> kRanura = [] {
        std::array<int, FilaNovedad::Columnas> r{};
        r.fill(-1);
        for (int i = 0; i < kTextos; ++i) {
            r[size_t(kColumnasTexto[size_t(i)])] = i;
        }
        return r;
    }();
    enum Bandera : quint8 { Iva21 = 1, Pesable = 2, NoMarcar = 4, ConPropios = 8, Ancho = 16 };

    // A row: its amounts, its flags, where its texts start (a block and a
    // byte offset in it) and which of them are its column's common text.
    struct Registro {
        qint64 precioVenta = 0;
        qint64 precio = 0;
        qint64 precioCosto = 0;
        quint32 bloque = 0;
        quint32 desde = 0;
        quint16 comunes = 0;
        quint8 banderas = 0;
    };

    void verifica(int numero) const;
    // The row's stored text of slot `ranura` (no common text, no copy).
    QAnyStringView Guardado(int indice, int ranura) const;
    QAnyStringView TextoDeRanura(int indice, int ranura) const;
    const QString* Propio(int indice, int columna) const;
    void Guarda(size_t indice, const FilaNovedad& fila);
    quint32 FinEn(size_t i) const;
    void FijaFin(size_t i, quint32 valor);
    void EnsanchaFines(quint32 maximo);
    void RedimensionaFines(size_t n);
    char* ReservaBytes(size_t bytes, bool alineado, quint32& bloque, quint32& desde);

    std::vector<Registro> filas_;
    // Blocks of row texts; rows are appended to the last one. A row written
    // again takes new room.
    std::vector<std::unique_ptr<char[]>> bloques_;
    size_t usado_ = 0; // bytes taken in the last block
    size_t tamanoUltimo_ = 0;
    // Cantidad() * kTextos: end of every text within its row's run, in 1, 2
    // or 4 bytes each as the longest run needs.
    std::vector<quint8> fines8_;
    std::vector<quint16> fines16_;
    std::vector<quint32> fines32_;
    int bytesFin_ = 1;
    // Each text column's common text: its first non-empty text.
    std::array<QString, kTextos> comunes_;
    // Cells kept as their own text, by row index and column.
    QHash<qint64, QString> propios_;
    QHash<int, QString> marcadas_;
    Observador* observador_ = nullptr;
};
