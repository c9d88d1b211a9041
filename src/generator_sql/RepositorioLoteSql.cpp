#include "generator_sql/RepositorioLoteSqlInterno.h"

#include "db/BaseDatos.h"
#include "db/Conexion.h"
#include "db/Recordset.h"
#include "db/SentenciaPreparada.h"
#include "db/TextoSql.h"
#include "db/motores/Motor.h"
#include "generator/FormatoNovedad.h"
#include "generator_sql/FilaDeSentencia.h"
#include "runtime/ModGlobal.h"
#include "schema/TablaLote.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/QlUtil.h"
#include "utility_library/Regional.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <map>
#include <vector>

using namespace repositorio_lote;

namespace {
// Rows per fetch from a server cursor: small next to the whole result, large
// enough that the round trips are few.
constexpr int kBloqueCursor = 5000;
} // namespace

QString repositorio_lote::marcas(int n) {
    QString r;
    for (int i = 0; i < n; ++i) {
        r += i ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    return r;
}

RepositorioLoteSql::RepositorioLoteSql(BaseDatos db)
    : db_(db), s_(std::make_unique<Sentencias>()) {}

RepositorioLoteSql::~RepositorioLoteSql() = default;

std::unique_ptr<RepositorioLote> RepositorioDeLaSesion() {
    return std::make_unique<RepositorioLoteSql>(BaseDatos::delPrograma());
}

std::optional<QString> RepositorioLoteSql::ListaDeVenta(const QString& codigo) {
    // The database layer's own lookup, with its treatment of failures.
    Recordset rs;
    const bool existe =
        db_.existeEnTabla(QStringLiteral("V_MA_PRECIOSCAB"), codigo, QStringLiteral("IDLISTA"), &rs,
                          QStringLiteral("IDLISTA=") + TextoSql::Literal(codigo) +
                              QStringLiteral(" AND TIPOLISTA = 'V'"));
    std::optional<QString> r;
    if (existe) {
        r = QlUtil::NoNulo(rs.Campo(QStringLiteral("Nombre")));
    }
    db_.cierra(rs);
    return r;
}

QString RepositorioLoteSql::ConsultaListasDeVenta() const {
    return QStringLiteral("SELECT IDLISTA,NOMBRE FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'V' ORDER "
                          "BY IDLISTA");
}

QString RepositorioLoteSql::ConsultaFamilias() const {
    // The tree window builds the hierarchy from the families view itself.
    return QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS ORDER BY IdFamilia");
}

QString RepositorioLoteSql::ConsultaListasConNovedades(const QDate& hoy) const {
    return QStringLiteral("SELECT IDLISTA,NOMBRE FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND "
                          "(ESTADO = '0-C' OR ESTADO = '0-M' OR FHOFERTADESDE = '") +
           Regional::fechaCorta(hoy.addDays(1)) + QStringLiteral("' OR  FHOFERTAHASTA ='") +
           Regional::fechaCorta(hoy.addDays(-1)) + QStringLiteral("') GROUP BY IDLISTA,NOMBRE");
}

CapacidadesMotor RepositorioLoteSql::capacidades() const {
    return db_.capacidades();
}

SentenciaPreparada& RepositorioLoteSql::sentencia(std::unique_ptr<SentenciaPreparada>& s,
                                                  const QString& sql, const QString& rutina) {
    if (!s) {
        s = std::make_unique<SentenciaPreparada>(db_, sql, rutina);
    }
    return *s;
}

QVariant RepositorioLoteSql::fecha(const QDate& d) const {
    return capacidades().fechasComoTexto ? QVariant(d.toString(Qt::ISODate)) : QVariant(d);
}

std::unique_ptr<CursorOrigen> RepositorioLoteSql::abre(const QString& desde, const QString& orden,
                                                       const QVariantList& valores,
                                                       const QString& rutina, bool conArticulo) {
    s_->tipos.clear();
    s_->transmitidos.clear();
    s_->listaTransmitidos = QString();
    s_->bloqueTransmitidos = 0;
    const CapacidadesMotor c = capacidades();
    SentenciaPreparada cuenta(db_, QStringLiteral("SELECT COUNT(*) AS Total") + desde, rutina);
    cuenta.ejecuta(valores);
    const int total = cuenta.siguiente() ? int(cuenta.valor(0).toLongLong()) : 0;
    cuenta.termina();
    QString consulta = QStringLiteral("SELECT *") + desde + orden;
    // Each row brings its article's data, found by the same lookup the
    // loader would run for it (the first article with that code): no
    // question per row.
    static const QString kFrom = QStringLiteral(" FROM VT_MA_PRECIOS_ARTICULOS WHERE ");
    static const QString kColumnas = QStringLiteral(
        "1 AS KXA_HAY, x.TASAIVA AS KXA_TASAIVA, x.CodigoBarra AS KXA_CODIGOBARRA, x.Pesable AS "
        "KXA_PESABLE, x.DescripAbrev AS KXA_DESCRIPABREV, x.Descripcion AS KXA_DESCRIPCION");
    const bool unido = conArticulo && (c.cursorDeclarado || articulosConIdDeFila());
    if (unido) {
        Q_ASSERT(desde.startsWith(kFrom));
        const QString condicion = desde.mid(kFrom.size());
        consulta =
            c.cursorDeclarado
                ? QStringLiteral("SELECT o.*, a.* FROM VT_MA_PRECIOS_ARTICULOS o LEFT JOIN LATERAL "
                                 "(SELECT ") +
                      kColumnas +
                      QStringLiteral(" FROM V_MA_ARTICULOS x WHERE x.IDARTICULO = o.IDARTICULO "
                                     "LIMIT 1) a ON TRUE WHERE ") +
                      condicion + orden
                : QStringLiteral("SELECT o.*, a.* FROM VT_MA_PRECIOS_ARTICULOS o LEFT JOIN "
                                 "(SELECT x.rowid AS KXA_FILA, ") +
                      kColumnas +
                      QStringLiteral(" FROM V_MA_ARTICULOS x) a ON a.KXA_FILA = (SELECT y.rowid "
                                     "FROM V_MA_ARTICULOS y WHERE y.IDARTICULO = o.IDARTICULO "
                                     "LIMIT 1) WHERE ") +
                      condicion + orden;
    }
    if (c.cursorDeclarado) {
        // Closed by the cursor.
        const Motor& motor = c.motor();
        const QString nombre = QStringLiteral("tarvelo_origen_%1").arg(++cursores_);
        SentenciaPreparada declara(db_, motor.declaraCursor(nombre, consulta), rutina);
        declara.fijaSinPreparar(true);
        declara.ejecuta(valores);
        declara.termina();
        auto trae = std::make_unique<SentenciaPreparada>(
            db_, motor.traeDeCursor(nombre, kBloqueCursor), rutina);
        trae->fijaSinPreparar(true);
        trae->fijaDesplazable(true);
        auto cierra = std::make_unique<SentenciaPreparada>(db_, motor.cierraCursor(nombre), rutina);
        cierra->fijaSinPreparar(true);
        auto cursor = std::make_unique<CursorSentencia>(
            std::move(trae), kBloqueCursor, std::move(cierra), total, c.fechasComoTexto);
        if (unido) {
            cursor->registraEn(&s_->conArticulo);
        }
        return cursor;
    }
    auto filas = std::make_unique<SentenciaPreparada>(db_, consulta, rutina);
    // Read row by row where the engine keeps a result beside other
    // statements; copied otherwise.
    const bool copia = !c.leeMientrasEjecuta;
    filas->ejecuta(valores);
    auto cursor =
        std::make_unique<CursorSentencia>(std::move(filas), total, copia, c.fechasComoTexto);
    if (unido) {
        cursor->registraEn(&s_->conArticulo);
    }
    return cursor;
}

bool RepositorioLoteSql::articulosConIdDeFila() {
    // Asked once a session: where the article master is a view, each row's
    // article is asked for on its own, as the loader always did.
    if (!s_->articulosConIdDeFila) {
        const QString consulta = capacidades().motor().tablaConIdDeFila();
        bool hay = false;
        if (!consulta.isEmpty()) {
            SentenciaPreparada s(db_, consulta, QStringLiteral("CargaNovedades"));
            s.ejecuta({QStringLiteral("V_MA_ARTICULOS")});
            hay = s.siguiente();
            s.termina();
        }
        s_->articulosConIdDeFila = hay;
    }
    return *s_->articulosConIdDeFila;
}

std::unique_ptr<CursorOrigen> RepositorioLoteSql::Pendientes(const QString& lista, const QDate& hoy,
                                                             const QDate& manana) {
    const CapacidadesMotor c = capacidades();
    // Offer dates compare as days, whatever form they are stored in.
    const QString desde =
        QStringLiteral(" FROM VT_MA_PRECIOS_ARTICULOS WHERE TIPOLISTA = 'V' AND IDLISTA = ? "
                       "AND (ESTADO = '0-C' OR ESTADO = '0-M' OR %1 = ? OR %2 = ?) "
                       "AND SUSPENDIDO = 0")
            .arg(c.diaDe(QStringLiteral("FHOFERTADESDE")),
                 c.diaDe(QStringLiteral("FHOFERTAHASTA")));
    return abre(desde, QStringLiteral(" ORDER BY IDARTICULO"), {lista, fecha(manana), fecha(hoy)},
                QStringLiteral("CargaNovedades"), true);
}

std::unique_ptr<CursorOrigen> RepositorioLoteSql::PendientesRecuperando(const QString& lista,
                                                                        const VentanaCarga& v) {
    const CapacidadesMotor c = capacidades();
    const QString inicio = c.diaDe(QStringLiteral("FHOFERTADESDE"));
    const QString fin = c.diaDe(QStringLiteral("FHOFERTAHASTA"));
    const QString desde =
        QStringLiteral(" FROM VT_MA_PRECIOS_ARTICULOS WHERE TIPOLISTA = 'V' AND IDLISTA = ? "
                       "AND (ESTADO = '0-C' OR ESTADO = '0-M' OR (%1 >= ? AND %1 <= ?) OR "
                       "(%2 >= ? AND %2 <= ?)) AND SUSPENDIDO = 0")
            .arg(inicio, fin);
    return abre(
        desde, QStringLiteral(" ORDER BY IDARTICULO"),
        {lista, fecha(v.inicioDesde), fecha(v.inicioHasta), fecha(v.finDesde), fecha(v.finHasta)},
        QStringLiteral("CargaNovedades"), true);
}

namespace {
// The list as the record of pending loads keys it: one list whatever the
// case or the blanks it was typed with.
QString listaDeCarga(const QString& lista) {
    return lista.trimmed().toUpper();
}
} // namespace

std::optional<QDate> RepositorioLoteSql::UltimaCargaPendiente(const QString& lista) {
    // The load needs only its own table; the others come with the first
    // generation or publication.
    TablasPropias(QStringLiteral("MV_TARVELO_CARGAS"));
    // Days are kept as ISO text: they sort as days on every engine.
    SentenciaPreparada& s = sentencia(
        s_->ultimaCarga, QStringLiteral("SELECT MAX(Dia) FROM MV_TARVELO_CARGAS WHERE IdLista = ?"),
        QStringLiteral("CargaNovedades"));
    s.ejecuta({listaDeCarga(lista)});
    const QVariant v = s.siguiente() ? s.valor(0) : QVariant();
    s.termina();
    const QString t = QlUtil::NoNulo(v).trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid()) {
        throw FalloKX(13,
                      QStringLiteral("Tipo no válido: MV_TARVELO_CARGAS.Dia = '%1' no es una "
                                     "fecha")
                          .arg(t),
                      QStringLiteral("CargaNovedades"));
    }
    return d;
}

void RepositorioLoteSql::AnotaCargaPendiente(qint64 codigo, const QString& lista,
                                             const VentanaCarga& v) {
    const auto dia = [](const QDate& d) {
        return d.isValid() ? QVariant(d.toString(Qt::ISODate))
                           : QVariant(QMetaType::fromType<QString>());
    };
    sentencia(s_->anotaCarga,
              QStringLiteral("INSERT INTO MV_TARVELO_CARGAS (Codigo, IdLista, Dia, RecuperaDesde, "
                             "RecuperaHasta) VALUES (?, ?, ?, ?, ?)"),
              QStringLiteral("cmdExportar"))
        .ejecuta(
            {codigo, listaDeCarga(lista), dia(v.hoy), dia(v.recuperaDesde), dia(v.recuperaHasta)});
}

void RepositorioLoteSql::AnotaCargaIncompleta(qint64 codigo, const CargaIncompleta& carga) {
    sentencia(s_->anotaIncompleta,
              QStringLiteral(
                  "INSERT INTO MV_TARVELO_INCOMPLETAS (Codigo, Leidas, Total) VALUES (?, ?, ?)"),
              QStringLiteral("cmdExportar"))
        .ejecuta({codigo, carga.leidas, carga.total});
}

std::unique_ptr<CursorOrigen> RepositorioLoteSql::Manual(const QString& lista,
                                                         const RangoManual& rango) {
    const QString columna =
        rango.porFamilia ? QStringLiteral("IDFAMILIA") : QStringLiteral("IDARTICULO");
    QString desde =
        QStringLiteral(" FROM VT_MA_PRECIOS_ARTICULOS WHERE IDLISTA = ? AND TIPOLISTA = 'V'");
    QVariantList valores{lista};
    if (!rango.desde.isEmpty()) {
        desde += QStringLiteral(" AND ") + columna + QStringLiteral(" >= ?");
        valores << rango.desde;
    }
    if (!rango.hasta.isEmpty()) {
        desde += QStringLiteral(" AND ") + columna + QStringLiteral(" <= ?");
        valores << rango.hasta;
    }
    return abre(desde, QStringLiteral(" ORDER BY IDARTICULO"), valores,
                QStringLiteral("CargaManual"), true);
}

std::optional<ArticuloLote> RepositorioLoteSql::DatosArticulo(const QString& idArticulo) {
    if (s_->conArticulo) {
        if (const auto traido = s_->conArticulo->articulo(idArticulo)) {
            return *traido;
        }
    }
    SentenciaPreparada& s =
        sentencia(s_->articulo,
                  QStringLiteral("SELECT TASAIVA, CodigoBarra, Pesable, DescripAbrev, Descripcion "
                                 "FROM V_MA_ARTICULOS WHERE IDARTICULO = ?"),
                  QStringLiteral("CargaNovedades"));
    s.ejecuta({idArticulo});
    std::optional<ArticuloLote> a;
    if (s.siguiente()) {
        const auto c = [&](int i) { return QlUtil::NoNulo(s.valor(i)); };
        a = ArticuloLote{c(0), c(1), c(2), c(3), c(4)};
    }
    s.termina();
    return a;
}

QString RepositorioLoteSql::DescripcionTipo(const QString& tipo) {
    // Compared trimmed on both sides (a type stored as " 7" is the type
    // "7"), and as SQL Server compares: without regard to case. SQLite
    // compares a function's result byte for byte unless told the collation.
    SentenciaPreparada& s = sentencia(
        s_->tipo,
        QStringLiteral("SELECT DESCRIPCION FROM V_TA_TIPOARTICULO WHERE LTRIM(RTRIM(IdTipo)) = ?") +
            capacidades().motor().colacionDeTexto(),
        QStringLiteral("DatosTabla"));
    const QString clave = tipo.trimmed();
    const auto visto = s_->tipos.constFind(clave);
    if (visto != s_->tipos.constEnd()) {
        return *visto;
    }
    s.ejecuta({clave});
    const QString r = s.siguiente() ? QlUtil::NoNulo(s.valor(0)) : QString();
    s.termina();
    s_->tipos.insert(clave, r);
    return r;
}

namespace {
// The latest row of a list's article that has a date.
const QString kUltimoDeArticulo =
    QStringLiteral(" FROM MV_TARVELO WHERE IDLISTA = ? AND CodInterno = %1 AND Fecha IS NOT NULL "
                   "ORDER BY Fecha DESC, ID DESC");
// Codes asked in one query of the last prices sent: a fetched block's rows.
constexpr int kUltimosPorConsulta = kBloqueCursor;
} // namespace

bool RepositorioLoteSql::ultimosPorCodigo(
    const QString& lista, const QStringList& codigos,
    const std::function<void(const QString&, const std::optional<QString>&)>& responde) {
    // Each code answered as UltimoPrecioTransmitido answers it, by one probe
    // of the batch table's index, many codes in one query. Every query the
    // same statement: the codes as one array where the engine takes one,
    // else as many marks as a query holds (the last code repeated).
    const Motor& motor = capacidades().motor();
    const bool enArreglo = motor.clavesEnArreglo();
    const qsizetype porConsulta = enArreglo ? kClavesEnArreglo : kUltimosPorConsulta;
    const QString consulta = motor.porCadaClave(
        QStringLiteral("SELECT 1 AS kx_hay, Precio") +
            kUltimoDeArticulo.arg(QStringLiteral("kx_claves.kx_clave")) +
            QStringLiteral(" LIMIT 1"),
        enArreglo ? 0 : kUltimosPorConsulta);
    if (consulta.isEmpty()) {
        return false;
    }
    SentenciaPreparada& s =
        sentencia(s_->ultimosPorCodigo, consulta, QStringLiteral("CargaNovedades"));
    for (qsizetype desde = 0; desde < codigos.size(); desde += porConsulta) {
        const qsizetype hasta = std::min<qsizetype>(desde + porConsulta, codigos.size());
        QVariantList valores;
        if (enArreglo) {
            valores << motor.arregloDeClaves(codigos.mid(desde, hasta - desde));
        } else {
            valores.reserve(kUltimosPorConsulta + 1);
            for (qsizetype i = 0; i < kUltimosPorConsulta; ++i) {
                valores << codigos[std::min(desde + i, hasta - 1)];
            }
        }
        valores << lista;
        s.ejecuta(valores);
        while (s.siguiente()) {
            const qsizetype n = desde + s.valor(0).toLongLong() - 1;
            if (n >= desde && n < hasta) {
                responde(codigos[n], s.valor(1).isNull()
                                         ? std::optional<QString>()
                                         : std::optional<QString>(QlUtil::NoNulo(s.valor(2))));
            }
        }
        s.termina();
    }
    return true;
}

bool RepositorioLoteSql::ultimosDelBloque(const QString& lista, const QString& codInterno) {
    // Where the engine answers many keys in one query and the source's rows
    // come in blocks, the offers of the rest of the block are asked together
    // the first time one of them is asked: one round trip per block instead
    // of one per offer. The codes are those the loader makes of each row
    // with offer dates; a code it asks that is not among them is asked alone.
    CursorSentencia* cursor = s_->conArticulo;
    if (!cursor || (s_->bloqueTransmitidos == cursor->bloques() && lista == s_->listaTransmitidos) ||
        capacidades().motor().porCadaClave(QString(), 1).isEmpty()) {
        return false;
    }
    QStringList codigos{codInterno};
    for (const QString& id : cursor->porDelante(
             QStringLiteral("IdArticulo"), QStringLiteral("FHOFERTADESDE"),
             (capacidades().motor().clavesEnArreglo() ? kBloqueCursor : kUltimosPorConsulta) -
                 1)) {
        const QString c = FormatoNovedad::CodInterno(id);
        if (c != codInterno) {
            codigos << c;
        }
    }
    if (lista != s_->listaTransmitidos) {
        s_->transmitidos.clear();
        s_->listaTransmitidos = lista;
    }
    s_->bloqueTransmitidos = cursor->bloques();
    ultimosPorCodigo(lista, codigos,
                     [&](const QString& codigo, const std::optional<QString>& precio) {
                         s_->transmitidos.insert(codigo, precio);
                     });
    return s_->transmitidos.contains(codInterno);
}

std::optional<QString> RepositorioLoteSql::UltimoPrecioTransmitido(const QString& lista,
                                                                   const QString& codInterno) {
    if (lista == s_->listaTransmitidos) {
        const auto visto = s_->transmitidos.constFind(codInterno);
        if (visto != s_->transmitidos.constEnd()) {
            return *visto;
        }
    }
    if (ultimosDelBloque(lista, codInterno)) {
        return s_->transmitidos.value(codInterno);
    }
    // The price of the latest batch date, the last row of that date: one
    // round trip (rows without a date never count, as in MAX).
    SentenciaPreparada& p = sentencia(
        s_->ultimoPrecio,
        QStringLiteral("SELECT TOP 1 Precio FROM MV_TARVELO WHERE IDLISTA = ? AND CodInterno = ? "
                       "AND Fecha IS NOT NULL ORDER BY Fecha DESC, ID DESC"),
        QStringLiteral("CargaNovedades"));
    p.ejecuta({lista, codInterno});
    std::optional<QString> r;
    if (p.siguiente()) {
        r = QlUtil::NoNulo(p.valor(0));
    }
    p.termina();
    return r;
}

namespace {
ArticulosBalanza::Articulo articuloDeBalanza(const QVariant& pesable, const QVariant& unidad) {
    ArticulosBalanza::Articulo a;
    const QString p = QlUtil::NoNulo(pesable).trimmed();
    a.pesable = !p.isEmpty() && ModGlobal::TextoABooleano(p, true);
    a.idUnidad = QlUtil::NoNulo(unidad);
    return a;
}
} // namespace

void RepositorioLoteSql::Anticipa(const QStringList& claves) {
    s_->anticipados.clear();
    // Each key once, sorted: a block is then a sorted run of keys, and a
    // row read back is looked for in it by halves instead of in a set of its
    // own (with thousands of scale articles the hashing cost more than the
    // queries).
    QStringList unicas;
    unicas.reserve(claves.size());
    for (const QString& c : claves) {
        unicas << c.trimmed();
    }
    std::sort(unicas.begin(), unicas.end());
    unicas.erase(std::unique(unicas.begin(), unicas.end()), unicas.end());
    s_->anticipados.reserve(unicas.size());
    // Every block the same statement: the keys as one array where the
    // engine takes one, else blocks of one size (the last one repeats its
    // last key), so one prepared statement serves them all.
    const Motor& motor = capacidades().motor();
    const bool enArreglo = motor.clavesEnArreglo();
    const qsizetype porConsulta = enArreglo ? kClavesEnArreglo : kCodigosPorConsulta;
    SentenciaPreparada& s = sentencia(
        s_->balanzaEnBloque,
        motor.buscaPorClaves(QStringLiteral("IdArticulo, Pesable, IdUnidad"),
                             QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IdArticulo"),
                             enArreglo ? 0 : kCodigosPorConsulta),
        QStringLiteral("ExisteEnTabla"));
    for (qsizetype desde = 0; desde < unicas.size(); desde += porConsulta) {
        const qsizetype hasta = std::min<qsizetype>(desde + porConsulta, unicas.size());
        const auto inicio = unicas.cbegin() + desde;
        const auto fin = unicas.cbegin() + hasta;
        QVariantList valores;
        if (enArreglo) {
            valores << motor.arregloDeClaves(unicas.mid(desde, hasta - desde));
        } else {
            valores.reserve(kCodigosPorConsulta);
            for (int i = 0; i < kCodigosPorConsulta; ++i) {
                valores << unicas[std::min<qsizetype>(desde + i, hasta - 1)];
            }
        }
        s.ejecuta(valores);
        // A row whose key reads back otherwise than asked (an engine that
        // compares without case, say) leaves the block's misses unanswered:
        // those rows ask one by one. The first row of a key answers for it.
        bool exactas = true;
        std::vector<bool> respondidas(size_t(hasta - desde), false);
        while (s.siguiente()) {
            const QString id = QlUtil::NoNulo(s.valor(0)).trimmed();
            const auto k = std::lower_bound(inicio, fin, id);
            if (k == fin || *k != id) {
                exactas = false;
            } else if (!respondidas[size_t(k - inicio)]) {
                respondidas[size_t(k - inicio)] = true;
                s_->anticipados.insert(id, articuloDeBalanza(s.valor(1), s.valor(2)));
            }
        }
        s.termina();
        if (exactas) {
            // The keys no row answered: no such article.
            for (auto k = inicio; k != fin; ++k) {
                if (!respondidas[size_t(k - inicio)]) {
                    s_->anticipados.insert(*k, std::nullopt);
                }
            }
        }
    }
}

bool RepositorioLoteSql::Busca(const QString& clave, ArticulosBalanza::Articulo& articulo) {
    articulo = ArticulosBalanza::Articulo{};
    const auto anticipado = s_->anticipados.constFind(clave.trimmed());
    if (anticipado != s_->anticipados.constEnd()) {
        if (*anticipado) {
            articulo = **anticipado;
        }
        return anticipado->has_value();
    }
    // A plain comparison finds the row through the key's index (the engines
    // compare "=" without trailing blanks).
    SentenciaPreparada& s = sentencia(
        s_->balanza,
        QStringLiteral("SELECT Pesable, IdUnidad FROM V_MA_ARTICULOS WHERE IdArticulo = ?"),
        QStringLiteral("ExisteEnTabla"));
    s.ejecuta({clave.trimmed()});
    const bool hay = s.siguiente();
    if (hay) {
        articulo = articuloDeBalanza(s.valor(0), s.valor(1));
    }
    s.termina();
    return hay;
}

qint64 RepositorioLoteSql::UltimaFilaDeLotes() {
    SentenciaPreparada& s =
        sentencia(s_->ultimaFila, QStringLiteral("SELECT MAX(ID) FROM MV_TARVELO"),
                  QStringLiteral("CargaNovedades"));
    s.ejecuta({});
    const QVariant v = s.siguiente() ? s.valor(0) : QVariant();
    s.termina();
    return v.isNull() ? 0 : v.toLongLong();
}

std::vector<FilaEnviada> RepositorioLoteSql::EnviadasDesde(const QString& lista, qint64 desde,
                                                           qint64 codigo) {
    // Batches take their rows one generation at a time, under the lock of
    // batch codes: the rows of another batch all come before this batch's
    // first row or all after it. A batch with no row of its own bounds
    // nothing.
    SentenciaPreparada& s = sentencia(
        s_->enviadasDesde,
        QStringLiteral("SELECT Codigo, CodInterno, Precio FROM MV_TARVELO WHERE IdLista = ? AND "
                       "ID > ? AND Codigo <> ? AND ID < COALESCE((SELECT MIN(ID) FROM "
                       "MV_TARVELO WHERE Codigo = ?), ID + 1) ORDER BY ID"),
        QStringLiteral("cmdExportar"));
    s.ejecuta({lista, desde, codigo, codigo});
    std::vector<FilaEnviada> r;
    while (s.siguiente()) {
        r.push_back({s.valor(0).toLongLong(), QlUtil::NoNulo(s.valor(1)),
                     QlUtil::NoNulo(s.valor(2))});
    }
    s.termina();
    return r;
}

qint64 RepositorioLoteSql::MaximoCodigo() const {
    return capacidades().motor().maximoCodigo();
}

qint64 RepositorioLoteSql::ProximoCodigo() {
    SentenciaPreparada& s =
        sentencia(s_->maximo, QStringLiteral("SELECT MAX(CODIGO) FROM MV_TARVELO"),
                  QStringLiteral("InicializaFormulario"));
    s.ejecuta({});
    const QVariant v = s.siguiente() ? s.valor(0) : QVariant();
    s.termina();
    if (!v.isValid() || v.isNull()) {
        return 1;
    }
    bool ok = false;
    const qint64 ultimo = v.toLongLong(&ok);
    if (!ok) {
        throw FalloKX(13, QStringLiteral("El último código de novedad no es un número entero."),
                      QStringLiteral("InicializaFormulario"));
    }
    return ultimo + 1;
}

bool RepositorioLoteSql::ExisteLote(qint64 codigo) {
    SentenciaPreparada& s =
        sentencia(s_->existe, QStringLiteral("SELECT COUNT(*) FROM MV_TARVELO WHERE CODIGO = ?"),
                  QStringLiteral("ExisteEnTabla"));
    s.ejecuta({codigo});
    const bool hay = s.siguiente() && s.valor(0).toLongLong() > 0;
    s.termina();
    return hay;
}

std::unique_ptr<CursorOrigen> RepositorioLoteSql::Lote(qint64 codigo) {
    // In the order the rows were generated.
    return abre(QStringLiteral(" FROM MV_TARVELO WHERE CODIGO = ?"), QStringLiteral(" ORDER BY ID"),
                {codigo}, QStringLiteral("CargaLote"));
}

void RepositorioLoteSql::directa(const QString& sqlMotor) {
    if (sqlMotor.isEmpty()) {
        return;
    }
    if (!db_.conexion() || !db_.conexion()->abierta()) {
        throw FalloKX(3709, kCerrada, QStringLiteral("cmdExportar"));
    }
    db_.conexion()->ejecutaDirecta(sqlMotor);
}

void RepositorioLoteSql::punto(std::unique_ptr<SentenciaPreparada>& s, const QString& sqlMotor,
                               const CapacidadesMotor& c) {
    // SQLite prepares its savepoint statements once: the same two run at
    // every row. The PostgreSQL driver prepares through SQL PREPARE, which
    // takes no savepoint.
    if (sqlMotor.isEmpty() || !c.motor().preparaPuntosDeGuardado()) {
        directa(sqlMotor);
        return;
    }
    if (!db_.conexion() || !db_.conexion()->abierta()) {
        throw FalloKX(3709, kCerrada, QStringLiteral("cmdExportar"));
    }
    SentenciaPreparada& p = sentencia(s, sqlMotor, QStringLiteral("cmdExportar"));
    p.ejecuta({});
    p.termina();
}

bool RepositorioLoteSql::EnlacePerdido() const {
    return db_.conexion() && (db_.conexion()->enlacePerdido() || !db_.conexion()->abierta());
}

bool RepositorioLoteSql::Reconecta() {
    // Statements prepared on the lost session are of no use on the new one.
    s_ = std::make_unique<Sentencias>();
    cursores_ = 0;
    return db_.reconecta();
}
