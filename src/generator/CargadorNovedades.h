#pragma once

#include "generator/LoteNovedades.h"
#include "generator/ParametrosLote.h"
#include "generator/RepositorioLote.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class CursorOrigen;
class FilaOrigen;
struct ErrorKX;
struct ValoresFila;

// The pending-change loader ("&Cargar") and its twin, the manual range loader
// ("Aceptar" of the range frame): one source row read by LeeFila, shaped by
// FormateaFila, written by AgregaFila.
class CargadorNovedades {
public:
    CargadorNovedades(LoteNovedades& lote, const PedidoLote& pedido);

    ResultadoCarga CargaNovedades();
    ResultadoCarga CargaManual();

    // The warning at the end of a load that passed over source rows (an
    // amount that is no number, a price row the source gave twice), followed
    // by one line per row; agrees with the number of rows.
    static QString FilasNoCargadas(int filas);
    // A pending load whose candidates were all not due; "%1" the list,
    // followed by one line per reason.
    static const QString kNadaPendiente;
    // A list without a batch for longer than the days the load catches up
    // on (none, with a bound of 0): the list, its last recorded day, the
    // bound and the days left out.
    static QString TextoFueraDeLimite(const QString& lista, const QDate& ultimoDia, int limiteDias,
                                      int diasFuera);

private:
    enum class Modo { Pendientes, Manual };
    // The shared run: opens the source, shows the banner, loops over the rows;
    // again from the start when the link was lost and came back.
    ResultadoCarga Corre(Modo modo);
    // One pass; sets `recarga` when it must run again after a reconnection.
    ResultadoCarga Carga(Modo modo, bool& recarga);
    struct Pasada;
    // What a pass does after a failure: go on, pass over the row that
    // failed, stop with what was read, or read again from the start (on the
    // link that came back, when it was lost).
    enum class Tras { Sigue, Salta, Deja, Recarga };
    // Runs `f`, asking the operator on a failure. `avance`: `f` moves the
    // source to its next row, so the source's statement itself failed and
    // cannot be read on.
    Tras Intenta(Pasada& p, const std::function<void()>& f, bool avance);
    // The warning's line for a source row whose reading failed and that the
    // operator passed over; empty when the row cannot say which it is.
    static QString FilaFallida(const FilaOrigen& fila, const ErrorKX& error);
    ResultadoCarga Falla(Pasada& p, Tras t, bool& recarga);
    // Ends the pass: closes the banner and the cursor, marks the alerts, says
    // what was passed over, and records the result.
    ResultadoCarga Termina(Pasada& p, ResultadoCarga::Estado estado);
    void AvisaNadaPendiente() const;
    void AbreCartel(Pasada& p);
    void CierraCartel(Pasada& p);
    // Reads the parameters and the days of the pass.
    void Inicia(const CabeceraLote& cabecera);
    void CalculaVentana();
    void FijaCabecera(const Pasada& p);
    void Abre(Pasada& p);
    // The banner line of the days a pending load catches up on.
    void AvisaRecuperacion();
    // Reads, checks and adds one source row; true when the operator cancelled.
    bool TomaFila(const FilaOrigen& fila, const Pasada& p);
    // The rest of TomaFila once the row was read and is no repeated one.
    bool TomaLeida(const FilaOrigen& fila, ValoresFila& v, const QString& ilegible,
                   const Pasada& p);
    // Empty when every amount of the row reads as one number; otherwise the
    // text that does not (the row is then left pending, never sent).
    QString LeeFila(const FilaOrigen& rs, ValoresFila& v, bool manual);
    // The warning's line for a row passed over.
    static QString FilaNoCargada(const ValoresFila& v, const QString& motivo);
    // False when the row is dropped; otherwise sets the no-mark flag.
    bool DecisionOferta(const FilaOrigen& rs, ValoresFila& v);
    // True when the latest batch of this list and article already sent this price.
    bool YaTransmitido(const QString& codInterno, const QString& precioVenta);
    // Adds the row at the bottom (twice for a changed bar code).
    void AgregaFila(ValoresFila& v);
    RangoManual Rango() const;
    // Reads the article's VAT rate, bar code, weighable value and descriptions.
    void LeeArticulo(const QString& idArticulo, ValoresFila& v, bool manual);
    // Remembers the state the row's price had, for the mark at generation.
    void RecuerdaEstado(const FilaOrigen& rs, const ValoresFila& v);

    LoteNovedades& lote_;
    const PedidoLote& pedido_;
    const ParametrosLote& parametros_;
    // The price columns of the configured classes ("precio" and the class),
    // named once a load: every row asks for them.
    QString columnaSugerido_, columnaOferta_, columnaVenta_;
    QString lista_;
    QDate hoy_, manana_;
    // The days the pending load takes offers for.
    VentanaCarga ventanaCarga_;
    int filas_ = 0; // rows added by this run
    // Price rows this run read, by ID: the source may give one twice.
    // Canonical whole numbers (nearly every ID) by value: small ones as bits
    // of a table indexed by the number, larger ones in a set; any other text
    // as text.
    std::vector<quint64> leidasBits_;
    QSet<qint64> leidasNumero_;
    QSet<QString> leidas_;
    // True when `id` was read before by this run; notes it otherwise, unless
    // `anota` is false (the row may still fail, and a retry reads it again).
    bool YaLeida(const QString& id, bool anota = true);
    // Rows passed over by this run, one line each, for the final warning.
    QStringList noCargadas_;
    // Candidates of the pending load that were not due: offers whose price
    // was already sent, offers that have not started.
    int yaEnviadas_ = 0;
    int noEmpiezan_ = 0;
    // Source rows whose reading failed and that the operator passed over:
    // the load is then not whole.
    int fallidas_ = 0;
};
