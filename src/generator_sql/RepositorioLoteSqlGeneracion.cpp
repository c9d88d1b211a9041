#include "generator_sql/RepositorioLoteSqlInterno.h"

#include "db/BaseDatos.h"
#include "db/Conexion.h"
#include "db/Recordset.h"
#include "db/SentenciaPreparada.h"
#include "db/TextoSql.h"
#include "db/motores/Motor.h"
#include "generator_sql/FilaDeSentencia.h"
#include "runtime/ModGlobal.h"
#include "schema/TablaLote.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/QlUtil.h"
#include "utility_library/Regional.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <limits>
#include <map>
#include <vector>

// The generation's writes: its transaction and lock, the rows one by one or
// a block at a time, the marks, the commit and the rollback.

using namespace repositorio_lote;

namespace {
const QString kPunto = QStringLiteral("fila_lote");
} // namespace

namespace {
// The advisory lock of batch codes ("MV_TARV" in ASCII), the same for every
// program that generates batches on the database.
constexpr qint64 kCandadoCodigos = 0x4D565F54415256LL;
// Nothing is written before the lock is held: the message says so.
const QString kOtraGeneracion =
    QStringLiteral("otra generación de lotes (de esta u otra estación), que tiene tomada la "
                   "numeración de lotes,");
// Where the transaction's start is the lock (SQLite), it waits for any
// writer: another generation, or a station that holds price rows.
const QString kOtroEscritor =
    QStringLiteral("otra estación que está escribiendo en la base de datos (otra generación de "
                   "lotes, o precios de este lote),");
const QString kPreciosTomados =
    QStringLiteral("otra estación o generación que tiene tomados precios de este lote");
} // namespace

void RepositorioLoteSql::IniciaGeneracion() {
    if (!db_.conexion() || !db_.conexion()->abierta()) {
        throw FalloKX(3709, kCerrada, QStringLiteral("cmdExportar"));
    }
    s_->fechaTexto = QString(); // bound afresh for this connection's engine
    s_->puntoAbierto = false;
    s_->puntoBloqueAbierto = false;
    s_->anticipados.clear(); // the articles may have changed since
    s_->enGeneracion = false;
    s_->esperaPorTramos = false;
    s_->bloqueSeparado = capacidades().bloquesSeparados;
    if (capacidades().insercionCondicionada) {
        // Without the catalogue the two statements do the same work, and
        // the rows go one by one.
        QStringList lote, precio;
        try {
            lote = TiposDe(QStringLiteral("mv_tarvelo"), ColumnasInsercion());
            precio = TiposDe(QStringLiteral("v_ma_precios"),
                             {QStringLiteral("ID"), QStringLiteral("ESTADO")});
        } catch (const FalloKX&) {
            lote.clear();
            precio.clear();
        }
        const QString texto = MarcaYGraba(lote);
        if (texto != s_->marcaYGraba) {
            s_->marcaEInserta.reset();
            s_->marcaYGraba = texto;
        }
        const QStringList bloque =
            lote.isEmpty() || precio.isEmpty()
                ? QStringList()
                : QStringList{QStringLiteral("pg_catalog.int4")} + precio + lote;
        if (bloque != s_->tiposBloque) {
            s_->bloques.clear();
            s_->tiposBloque = bloque;
        }
    }
    // One generation at a time takes codes: the lock is held until the
    // commit or the rollback, so the check of the code that follows and the
    // batch's rows are one step for every other generation. Waiting for it
    // ends at the command timeout, on the server too; where it can, it is
    // waited for a slice at a time, told between slices, and may be stopped.
    Conexion& cn = *db_.conexion();
    const Motor& motor = capacidades().motor();
    const int limite = cn.CommandTimeout;
    const QStringList candado =
        motor.candadoDeTransaccion(QStringLiteral("MV_TARVELO"), kCandadoCodigos, limite);
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        // Where the transaction's start is the lock (SQLite), each try waits
        // one second at most.
        const bool porTramos = candado.isEmpty() && espera_;
        if (porTramos) {
            cn.CommandTimeout = 1;
        }
        try {
            cn.BeginTransEscritura();
            cn.CommandTimeout = limite;
            if (reloj.elapsed() >= 1000) {
                terminaEspera();
            }
            break;
        } catch (const FalloKX& f) {
            cn.CommandTimeout = limite;
            const QString& que = candado.isEmpty() ? kOtroEscritor : kOtraGeneracion;
            if (!porTramos || !cn.bloqueada() ||
                (limite > 0 && reloj.elapsed() >= qint64(limite) * 1000)) {
                throw esperaAgotada(f, que, true);
            }
            // What is waited for, without the comma its sentence needs.
            sigueEsperando(reloj, limite, que.chopped(1));
        }
    }
    s_->enGeneracion = true;
    try {
        const QString intento = motor.intentaCandado(kCandadoCodigos);
        if (!intento.isEmpty() && espera_) {
            // Tried without waiting until it is free; the statements below
            // then find it held by this transaction already.
            for (;;) {
                QSqlQuery q(cn.baseQt());
                if (!q.exec(intento)) {
                    cn.fallaConsulta(q);
                }
                if (q.next() && q.value(0).toBool()) {
                    if (reloj.elapsed() >= 1000) {
                        terminaEspera();
                    }
                    break;
                }
                q = QSqlQuery();
                if (limite > 0 && reloj.elapsed() >= qint64(limite) * 1000) {
                    const ErrorKX e{0, QStringLiteral("lock timeout"), QStringLiteral("cmdExportar")};
                    throw FalloKX(esperaVencida(e, kOtraGeneracion, true));
                }
                sigueEsperando(reloj, limite);
                QThread::msleep(200);
            }
        }
        // Held: from here the waits are for rows another connection holds
        // (price rows of this list). Where the lock was tried in slices, the
        // server's limit for them is a slice too, so that they are told and
        // may be stopped like the wait above.
        const bool porTramos = !intento.isEmpty() && espera_ && limite != 1;
        for (const QString& orden :
             porTramos ? motor.candadoDeTransaccion(QStringLiteral("MV_TARVELO"), kCandadoCodigos, 1)
                       : candado) {
            directa(orden);
        }
        s_->esperaPorTramos = porTramos;
        s_->limiteEspera = limite;
    } catch (const FalloKX& f) {
        // Not holding the lock, the transaction must not go on.
        const FalloKX contado = esperaAgotada(f, kOtraGeneracion, true);
        DescartaGeneracion();
        throw contado;
    } catch (...) {
        DescartaGeneracion();
        throw;
    }
}

FalloKX RepositorioLoteSql::esperaAgotada(const FalloKX& f, const QString& que,
                                          bool antesDeGrabar) const {
    if (!db_.conexion() || !db_.conexion()->bloqueada()) {
        return f;
    }
    return FalloKX(esperaVencida(f.error(), que, antesDeGrabar));
}

ErrorKX RepositorioLoteSql::esperaVencida(const ErrorKX& error, const QString& que,
                                          bool antesDeGrabar) const {
    ErrorKX e = error;
    e.descripcion = QStringLiteral("Se dejó de esperar a %1 después de %2 segundos (tiempo de "
                                   "espera de comandos)%3. (%4)")
                        .arg(que)
                        .arg(db_.conexion() ? db_.conexion()->CommandTimeout : 0)
                        .arg(antesDeGrabar ? QStringLiteral(": el lote no se grabó") : QString())
                        .arg(error.descripcion);
    return e;
}

void RepositorioLoteSql::sigueEsperando(const QElapsedTimer& reloj, int limite) {
    // What is waited for, without the comma its sentence above needs.
    QString que = kOtraGeneracion;
    que.chop(1);
    sigueEsperando(reloj, limite, que);
}

void RepositorioLoteSql::sigueEsperando(const QElapsedTimer& reloj, int limite,
                                        const QString& que) {
    if (espera_ && !espera_(que, int(reloj.elapsed() / 1000), limite)) {
        throw FalloKX(kEsperaAbandonada,
                      QStringLiteral("Se dejó de esperar a %1: el lote no se grabó.").arg(que),
                      QStringLiteral("cmdExportar"));
    }
}

const QString& RepositorioLoteSql::Insercion() {
    static const QString insercion = [] {
        const QStringList& columnas = TablaLote::ColumnasGrabadas();
        QString marcas = QStringLiteral("?");
        for (int i = 0; i < columnas.size(); ++i) {
            marcas += QStringLiteral(",?");
        }
        return QStringLiteral("INSERT INTO MV_TARVELO (Codigo,") + columnas.join(QLatin1Char(',')) +
               QStringLiteral(") VALUES(") + marcas + QLatin1Char(')');
    }();
    return insercion;
}

QVariantList RepositorioLoteSql::valoresInsercion(qint64 codigo, const FilaAGrabar& fila) {
    QVariantList valores;
    valores.reserve(fila.valores.size() + 1);
    valores << codigo;
    for (const QString& v : fila.valores) {
        valores << v;
    }
    // The date as a date: the schemas store it as one.
    if (fila.fecha != s_->fechaTexto || s_->fechaTexto.isNull()) {
        const QDate d = Regional::leeFecha(fila.fecha);
        s_->fechaTexto = fila.fecha;
        s_->fechaValor = d.isValid() ? fecha(d) : QVariant();
    }
    if (s_->fechaValor.isValid()) {
        valores[TablaLote::PosicionEnInsercion(TablaLote::Fecha)] = s_->fechaValor;
    }
    return valores;
}

QStringList RepositorioLoteSql::TiposDe(const QString& tabla, const QStringList& columnas) {
    const QString catalogo = capacidades().motor().tiposDeColumnas(tabla);
    if (catalogo.isEmpty()) {
        return {};
    }
    // Asked once a connection: every generation would ask the same.
    s_->delCatalogo(db_.conexion());
    auto leido = s_->tiposDeTabla.constFind(tabla);
    if (leido == s_->tiposDeTabla.constEnd()) {
        SentenciaPreparada tipos(db_, catalogo, QStringLiteral("cmdExportar"));
        tipos.ejecuta({});
        QHash<QString, QString> t;
        while (tipos.siguiente()) {
            t.insert(tipos.valor(0).toString().toLower(), tipos.valor(1).toString());
        }
        tipos.termina();
        if (t.isEmpty()) {
            return {}; // no such table (yet): asked again next time
        }
        leido = s_->tiposDeTabla.insert(tabla, t);
    }
    const QHash<QString, QString>& tipo = *leido;
    QStringList r;
    for (const QString& columna : columnas) {
        const QString t = tipo.value(columna.toLower());
        if (t.isEmpty()) {
            return {};
        }
        r << t;
    }
    return r;
}

QStringList RepositorioLoteSql::ColumnasInsercion() {
    return QStringList{QStringLiteral("Codigo")} + TablaLote::ColumnasGrabadas();
}

QString RepositorioLoteSql::TextoBloque(int filas) const {
    // Each column of the block's rows comes as one array of its column's
    // type (unnest), so the statement is the same short text for a block of
    // any size: the server parses and plans a few dozen values, not every
    // row's. The price rows of the block are marked once each, on the state
    // seen at load when there is one; a row goes in when it marks no price
    // row, marks whatever its state, or its price row was marked. The rows go
    // in in their order, so the table numbers them as one by one. (An array
    // type is written "t ARRAY": brackets are the suite's quoted names.)
    (void)filas;
    const QStringList columnas = ColumnasInsercion();
    QString arreglos;
    for (int i = 0; i < s_->tiposBloque.size(); ++i) {
        arreglos += (i ? QStringLiteral(", CAST(? AS ") : QStringLiteral("CAST(? AS ")) +
                    s_->tiposBloque[i] + QStringLiteral(" ARRAY)");
    }
    const QString lista = columnas.join(QStringLiteral(", "));
    return QStringLiteral("WITH d (kx_n, kx_marca, kx_estado, ") + lista +
           QStringLiteral(") AS (SELECT * FROM unnest(") + arreglos +
           QStringLiteral(
               ")), m AS (UPDATE V_MA_PRECIOS p SET ESTADO = '1-M', CAMBIOCODBARRA = 0 "
               "FROM (SELECT DISTINCT kx_marca, kx_estado FROM d WHERE kx_marca IS NOT "
               "NULL) x WHERE p.ID = ANY (ARRAY(SELECT kx_marca FROM d WHERE kx_marca "
               "IS NOT NULL)) AND p.ID = x.kx_marca AND (x.kx_estado IS NULL OR "
               "p.ESTADO = x.kx_estado) RETURNING p.ID), e AS (SELECT * FROM d WHERE kx_marca IS "
               "NULL OR kx_estado IS NULL OR kx_marca IN (SELECT ID FROM m)), i AS "
               "(INSERT INTO MV_TARVELO (") +
           lista + QStringLiteral(") SELECT ") + lista +
           QStringLiteral(" FROM e ORDER BY kx_n) SELECT kx_n FROM e");
}

namespace {
// One value as an element of an array literal: the text a literal of it
// would hold, quoted, or NULL.
void agregaElemento(QString& a, const QVariant& v) {
    if (v.isNull()) {
        a += QStringLiteral("NULL");
        return;
    }
    const QString t =
        v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
    a += QLatin1Char('"');
    for (const QChar ch : t) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\\')) {
            a += QLatin1Char('\\');
        }
        a += ch;
    }
    a += QLatin1Char('"');
}
} // namespace

QVariantList RepositorioLoteSql::arreglosDeBloque(qint64 codigo,
                                                  const std::vector<FilaDeBloque>& filas) {
    // One array literal per column, each made straight from the rows: a
    // block's values are never held one by one as well (at thousands of rows
    // that list weighed more than the arrays). The columns: each row's
    // place, the price row and its state at load, then the batch row's
    // values as the insert binds them (the date as a date).
    const int columnas = int(s_->tiposBloque.size());
    const int fecha = TablaLote::PosicionEnInsercion(TablaLote::Fecha);
    QVariantList r;
    r.reserve(columnas);
    for (int c = 0; c < columnas; ++c) {
        QString a;
        a.reserve(int(filas.size()) * 12 + 2);
        a += QLatin1Char('{');
        for (size_t i = 0; i < filas.size(); ++i) {
            if (i) {
                a += QLatin1Char(',');
            }
            const FilaDeBloque& f = filas[i];
            QVariant v;
            if (c == 0) {
                v = int(i);
            } else if (c == 1) {
                v = f.marca ? QVariant(f.marca->id) : QVariant();
            } else if (c == 2) {
                v = f.marca && !f.marca->estadoAlCargar.isEmpty()
                        ? QVariant(f.marca->estadoAlCargar)
                        : QVariant();
            } else if (c == 3) {
                v = codigo;
            } else if (c - 3 == fecha) {
                if (f.fila.fecha != s_->fechaTexto || s_->fechaTexto.isNull()) {
                    const QDate d = Regional::leeFecha(f.fila.fecha);
                    s_->fechaTexto = f.fila.fecha;
                    s_->fechaValor = d.isValid() ? this->fecha(d) : QVariant();
                }
                v = s_->fechaValor.isValid() ? s_->fechaValor
                                             : QVariant(f.fila.valores.value(c - 4));
            } else {
                v = f.fila.valores.value(c - 4);
            }
            agregaElemento(a, v);
        }
        a += QLatin1Char('}');
        r << a;
    }
    return r;
}

bool RepositorioLoteSql::GrabaEnBloques() const {
    return s_->enGeneracion && (!s_->tiposBloque.isEmpty() || s_->bloqueSeparado);
}

namespace {
const QString kPuntoBloque = QStringLiteral("bloque_lote");
} // namespace

int RepositorioLoteSql::FilasPorBloque() const {
    // Where a block and its savepoints go in one text, a block is one round
    // trip to a server that may be far away: fewer, larger blocks (a fetched
    // block's worth of rows). Elsewhere a statement of a few thousand values.
    return capacidades().sentenciasEncadenadas && !s_->tiposBloque.isEmpty() ? 2000 : 200;
}

void RepositorioLoteSql::deshaceBloque(const FalloKX& f, const CapacidadesMotor& c) {
    // Undone whole; the rows then go one by one, and the one that fails is
    // told as such. Not undone: the generation cannot go on. A lock the wait
    // gave up on is not waited for again row by row.
    const bool agotada = db_.conexion() && db_.conexion()->bloqueada();
    const FalloKX contado = esperaAgotada(f, kPreciosTomados, false);
    s_->puntoBloqueAbierto = false;
    if (c.sentenciasEncadenadas) {
        directa(c.vuelveAPunto(kPuntoBloque) + QStringLiteral("; ") + c.liberaPunto(kPuntoBloque));
    } else {
        directa(c.vuelveAPunto(kPuntoBloque));
        directa(c.liberaPunto(kPuntoBloque));
    }
    if (agotada) {
        throw contado;
    }
}

bool RepositorioLoteSql::BajoPuntoDeBloque(const std::function<void()>& escribe) {
    const CapacidadesMotor c = capacidades();
    directa(c.puntoGuardado(kPuntoBloque));
    try {
        escribe();
        directa(c.liberaPunto(kPuntoBloque));
    } catch (const FalloKX& f) {
        deshaceBloque(f, c);
        return false;
    }
    return true;
}

bool RepositorioLoteSql::EsperandoPrecios(const std::function<bool()>& escribe) {
    QElapsedTimer reloj;
    reloj.start();
    bool espero = false;
    for (;;) {
        try {
            const bool escrito = escribe();
            if (espero) {
                terminaEspera();
            }
            return escrito;
        } catch (const FalloKX&) {
            // Undone to its savepoint already; a slice of the wait ran out
            // when the connection says so and the limit is not reached.
            const int limite = s_->limiteEspera;
            if (!s_->esperaPorTramos || !db_.conexion() || !db_.conexion()->bloqueada() ||
                db_.conexion()->nivelTransaccion() == 0 ||
                (limite > 0 && reloj.elapsed() >= qint64(limite) * 1000)) {
                throw;
            }
        }
        sigueEsperando(reloj, s_->limiteEspera, kPreciosTomados);
        espero = true;
    }
}

void RepositorioLoteSql::terminaEspera() {
    if (espera_) {
        espera_(QString(), -1, db_.conexion() ? db_.conexion()->CommandTimeout : 0);
    }
}

bool RepositorioLoteSql::GrabaBloque(qint64 codigo, const std::vector<FilaDeBloque>& filas,
                                     std::vector<bool>& grabadas) {
    return EsperandoPrecios([&] { return GrabaBloqueUnaVez(codigo, filas, grabadas); });
}

bool RepositorioLoteSql::GrabaBloqueUnaVez(qint64 codigo, const std::vector<FilaDeBloque>& filas,
                                           std::vector<bool>& grabadas) {
    grabadas.clear();
    if (!GrabaEnBloques() || filas.size() < 2) {
        return false;
    }
    if (s_->tiposBloque.isEmpty()) {
        return GrabaBloqueSeparado(codigo, filas, grabadas);
    }
    const int n = int(filas.size());
    const CapacidadesMotor c = capacidades();
    // The rows as arrays: one statement for every size.
    std::unique_ptr<SentenciaPreparada>& s = s_->bloques[0];
    const QVariantList valores = arreglosDeBloque(codigo, filas);
    std::vector<bool> r(size_t(n), false);
    const auto lee = [&](SentenciaPreparada& b) {
        while (b.siguiente()) {
            const int i = b.valor(0).toInt();
            if (i >= 0 && i < n) {
                r[size_t(i)] = true;
            }
        }
        b.termina();
    };
    if (!c.sentenciasEncadenadas) {
        const bool escrito = BajoPuntoDeBloque([&] {
            if (!s) {
                s = std::make_unique<SentenciaPreparada>(db_, TextoBloque(n),
                                                         QStringLiteral("cmdExportar"));
            }
            s->ejecuta(valores);
            lee(*s);
        });
        if (escrito) {
            grabadas = std::move(r);
        }
        return escrito;
    }
    // One round trip a block: the savepoint of the last block (and of a
    // row written alone since) let go, this block's set and the block, in
    // one text. The block's statement is sent with its values, unprepared:
    // each block is one statement, and a server-side preparation would cost
    // a round trip of its own for each size. The last savepoint goes with
    // the commit.
    QStringList antes;
    if (s_->puntoAbierto) {
        antes << c.liberaPunto(kPunto);
        s_->puntoAbierto = false;
    }
    if (s_->puntoBloqueAbierto) {
        antes << c.liberaPunto(kPuntoBloque);
    }
    antes << c.puntoGuardado(kPuntoBloque);
    s_->puntoBloqueAbierto = false;
    try {
        if (!s) {
            s = std::make_unique<SentenciaPreparada>(db_, TextoBloque(n),
                                                     QStringLiteral("cmdExportar"));
            s->fijaSinPreparar(true);
        }
        s->ejecutaTras(antes, valores);
        lee(*s);
    } catch (const FalloKX& f) {
        deshaceBloque(f, c);
        return false;
    }
    s_->puntoBloqueAbierto = true;
    grabadas = std::move(r);
    return true;
}

bool RepositorioLoteSql::GrabaBloqueSeparado(qint64 codigo, const std::vector<FilaDeBloque>& filas,
                                             std::vector<bool>& grabadas) {
    const int n = int(filas.size());
    const QString rutina = QStringLiteral("cmdExportar");
    std::vector<bool> r(size_t(n), false);
    const bool escrito = BajoPuntoDeBloque([&] {
        // The price rows of the block are marked once each, on the state seen
        // at load when there is one.
        QVariantList aMarcar;
        aMarcar.reserve(2 * n);
        for (const FilaDeBloque& f : filas) {
            if (f.marca) {
                aMarcar << f.marca->id
                        << (f.marca->estadoAlCargar.isEmpty() ? QVariant()
                                                              : QVariant(f.marca->estadoAlCargar));
            } else {
                aMarcar << QVariant() << QVariant();
            }
        }
        std::unique_ptr<SentenciaPreparada>& marca = s_->marcaBloque[n];
        if (!marca) {
            QStringList pares;
            for (int i = 0; i < n; ++i) {
                pares << QStringLiteral("(?, ?)");
            }
            marca = std::make_unique<SentenciaPreparada>(
                db_,
                QStringLiteral("UPDATE V_MA_PRECIOS AS p SET ESTADO = '1-M', CAMBIOCODBARRA = 0 "
                               "FROM (SELECT DISTINCT column1 AS kx_marca, column2 AS kx_estado "
                               "FROM (VALUES ") +
                    pares.join(QStringLiteral(", ")) +
                    QStringLiteral(") WHERE column1 IS NOT NULL) AS x WHERE p.ID = x.kx_marca AND "
                                   "(x.kx_estado IS NULL OR p.ESTADO = x.kx_estado) RETURNING ID"),
                rutina);
        }
        SentenciaPreparada& m = *marca;
        m.ejecuta(aMarcar);
        QSet<qint64> marcadas;
        while (m.siguiente()) {
            marcadas.insert(m.valor(0).toLongLong());
        }
        m.termina();
        // A row goes in when it marks no price row, marks whatever its
        // state, or its price row was marked; in their order, one statement
        // for them all, so the table numbers them as one by one.
        QVariantList valores;
        int entran = 0;
        for (int i = 0; i < n; ++i) {
            const std::optional<PrecioAMarcar>& p = filas[size_t(i)].marca;
            r[size_t(i)] = !p || p->estadoAlCargar.isEmpty() || marcadas.contains(p->id);
            if (r[size_t(i)]) {
                valores += valoresInsercion(codigo, filas[size_t(i)].fila);
                ++entran;
            }
        }
        if (entran > 0) {
            std::unique_ptr<SentenciaPreparada>& inserta = s_->insertaBloque[entran];
            if (!inserta) {
                const QString fila =
                    QLatin1Char('(') + marcas(int(ColumnasInsercion().size())) + QLatin1Char(')');
                QStringList todas;
                for (int i = 0; i < entran; ++i) {
                    todas << fila;
                }
                inserta = std::make_unique<SentenciaPreparada>(
                    db_,
                    QStringLiteral("INSERT INTO MV_TARVELO (") +
                        ColumnasInsercion().join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES ") + todas.join(QStringLiteral(", ")),
                    rutina);
            }
            inserta->ejecuta(valores);
        }
    });
    if (escrito) {
        grabadas = std::move(r);
    }
    return escrito;
}

QString RepositorioLoteSql::MarcaYGraba(const QStringList& tipos) {
    // The values of an INSERT ... SELECT take no type from their columns:
    // each is cast to its column's type by its own name (pg_catalog.bpchar,
    // not "character", which would mean one character), without length, so
    // that the column's own length is still checked on assignment. Columns not
    // found: no combined statement.
    const QStringList columnas = ColumnasInsercion();
    if (tipos.isEmpty()) {
        return QString();
    }
    QStringList valores;
    for (const QString& t : tipos) {
        valores << QStringLiteral("CAST(? AS %1)").arg(t);
    }
    return QStringLiteral("WITH marca AS (UPDATE V_MA_PRECIOS SET ESTADO = '1-M', "
                          "CAMBIOCODBARRA = 0 WHERE ID = ? AND ESTADO = ? RETURNING ID) "
                          "INSERT INTO MV_TARVELO (") +
           columnas.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") +
           valores.join(QLatin1Char(',')) + QStringLiteral(" FROM marca");
}

void RepositorioLoteSql::deshaceFila(const CapacidadesMotor& c) {
    try {
        directa(c.vuelveAPunto(kPunto));
        directa(c.liberaPunto(kPunto));
    } catch (...) {
        // The link is gone with the transaction: the caller's rethrow reports it.
    }
}

bool RepositorioLoteSql::GrabaFila(qint64 codigo, const FilaAGrabar& fila,
                                   const std::optional<PrecioAMarcar>& marca) {
    return EsperandoPrecios([&] { return GrabaFilaUnaVez(codigo, fila, marca); });
}

bool RepositorioLoteSql::GrabaFilaUnaVez(qint64 codigo, const FilaAGrabar& fila,
                                         const std::optional<PrecioAMarcar>& marca) {
    const CapacidadesMotor c = capacidades();
    if (s_->puntoAbierto) {
        // The last row's savepoint let go and this row's set in one round trip.
        s_->puntoAbierto = false;
        directa(c.liberaPunto(kPunto) + QStringLiteral("; ") + c.puntoGuardado(kPunto));
    } else {
        punto(s_->guarda, c.puntoGuardado(kPunto), c);
    }
    try {
        const QVariantList valores = valoresInsercion(codigo, fila);
        const bool enEstado = marca && !marca->estadoAlCargar.isEmpty();
        if (enEstado && !s_->marcaYGraba.isEmpty()) {
            // Marked on the state seen at load and inserted only then, in
            // one statement.
            SentenciaPreparada& u =
                sentencia(s_->marcaEInserta, s_->marcaYGraba, QStringLiteral("cmdExportar"));
            u.ejecuta(QVariantList{marca->id, marca->estadoAlCargar} + valores);
            if (u.afectadas() == 0) {
                // Another generation sent this price since it was loaded.
                directa(c.vuelveAPunto(kPunto));
                directa(c.liberaPunto(kPunto));
                return false;
            }
        } else {
            if (marca) {
                SentenciaPreparada& m =
                    enEstado ? sentencia(s_->marcaEnEstado,
                                         QStringLiteral("UPDATE V_MA_PRECIOS SET ESTADO = '1-M', "
                                                        "CAMBIOCODBARRA = 0 WHERE ID = ? AND "
                                                        "ESTADO = ?"),
                                         QStringLiteral("cmdExportar"))
                             : sentencia(s_->marca,
                                         QStringLiteral("UPDATE V_MA_PRECIOS SET ESTADO = '1-M', "
                                                        "CAMBIOCODBARRA = 0 WHERE ID = ?"),
                                         QStringLiteral("cmdExportar"));
                m.ejecuta(enEstado ? QVariantList{marca->id, marca->estadoAlCargar}
                                   : QVariantList{marca->id});
                if (enEstado && m.afectadas() == 0) {
                    // Another generation sent this price since it was loaded.
                    directa(c.vuelveAPunto(kPunto));
                    directa(c.liberaPunto(kPunto));
                    return false;
                }
            }
            sentencia(s_->insercion, Insercion(), QStringLiteral("cmdExportar")).ejecuta(valores);
        }
        if (c.sentenciasEncadenadas && !c.liberaPunto(kPunto).isEmpty()) {
            s_->puntoAbierto = true; // let go with the next row's, or by the commit
        } else {
            punto(s_->libera, c.liberaPunto(kPunto), c);
        }
        return true;
    } catch (const FalloKX& f) {
        const FalloKX contado = esperaAgotada(f, kPreciosTomados, false);
        deshaceFila(c);
        throw contado;
    } catch (...) {
        deshaceFila(c);
        throw;
    }
}

void RepositorioLoteSql::EstampaFila(qint64 id, const QString& marcaTiempo) {
    sentencia(s_->estampa, QStringLiteral("UPDATE MV_TARVELO SET RETRANSMITIDO = ? WHERE ID = ?"),
              QStringLiteral("cmdExportar"))
        .ejecuta({marcaTiempo, id});
}

void RepositorioLoteSql::ConfirmaGeneracion() {
    if (!db_.conexion() || db_.conexion()->nivelTransaccion() == 0) {
        throw FalloKX(3709, kCerrada, QStringLiteral("cmdExportar"));
    }
    s_->puntoAbierto = false; // the commit lets go of it
    s_->puntoBloqueAbierto = false;
    s_->enGeneracion = false;
    db_.conexion()->CommitTrans();
}

void RepositorioLoteSql::DescartaGeneracion() {
    s_->puntoAbierto = false;
    s_->puntoBloqueAbierto = false;
    s_->enGeneracion = false;
    try {
        if (db_.conexion() && db_.conexion()->nivelTransaccion() > 0) {
            db_.conexion()->RollbackTrans();
        }
    } catch (const FalloKX&) {
        // A connection that is gone took the transaction with it.
    }
}
