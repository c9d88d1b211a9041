#include "generator/CargadorNovedades.h"

#include "generator/AlertasPrecio.h"
#include "generator/EstadoLote.h"
#include "generator/FilaNovedad.h"
#include "generator/FilaOrigen.h"
#include "generator/FormatoNovedad.h"
#include "generator/GeneradorLote.h"
#include "generator/ReglasLote.h"
#include "generator/RepositorioLote.h"
#include "generator/ValoresFila.h"
#include "progress/Dll_Display.h"
#include "utility_library/Booleano.h"
#include "utility_library/DiasSinNovedad.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/Operador.h"
#include "utility_library/Pasos.h"
#include "utility_library/Plural.h"
#include "utility_library/Programa.h"
#include "utility_library/QlUtil.h"
#include "utility_library/Regional.h"
#include "utility_library/Reloj.h"

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <memory>

namespace {
const QString kRutinaNovedades = QStringLiteral("CargaNovedades");
const QString kRutinaManual = QStringLiteral("CargaManual");
constexpr qint64 kIntervaloEventosMs = 40;

QString texto(const FilaOrigen& rs, const QString& campo) {
    return QlUtil::NoNulo(rs.Campo(campo));
}

// A date column read as a day: null stays null; a date with a time part is
// its day; a text must be a date (ISO, with or without a time, or the short
// date form).
QDate fechaDe(const QVariant& valor, const QString& campo) {
    if (!valor.isValid() || valor.isNull()) {
        return {};
    }
    if (valor.typeId() == QMetaType::QDate) {
        return valor.toDate();
    }
    if (valor.typeId() == QMetaType::QDateTime) {
        return valor.toDateTime().date();
    }
    const QString t = QlUtil::NoNulo(valor).trimmed();
    if (t.isEmpty()) {
        return {};
    }
    QDate d = Regional::leeFecha(t);
    if (!d.isValid()) {
        // Stored with a time part ("2026-12-11 00:00:00", "2026-12-11T00:00:00").
        d = QDate::fromString(t.left(10), Qt::ISODate);
    }
    if (!d.isValid()) {
        throw FalloKX(13,
                      QStringLiteral("Tipo no válido: %1 = '%2' no es una fecha").arg(campo, t));
    }
    return d;
}
} // namespace

QString CargadorNovedades::FilasNoCargadas(int filas) {
    return Plural(filas, QStringLiteral("Esta fila no se cargó y sigue pendiente:"),
                  QStringLiteral("Estas %1 filas no se cargaron y siguen pendientes:"));
}
const QString CargadorNovedades::kNadaPendiente =
    QStringLiteral("No hay precios para enviar en la lista %1:");

// The missed days past the catch-up bound, in words that agree with their numbers.
QString CargadorNovedades::TextoFueraDeLimite(const QString& lista, const QDate& ultimoDia,
                                              int limiteDias, int diasFuera) {
    const QString antes = QStringLiteral("La lista %1 no tiene lotes de novedades desde el %2: ")
                              .arg(lista, Regional::fechaCorta(ultimoDia));
    if (limiteDias <= 0) {
        return antes + QStringLiteral("no se recupera ninguna oferta (TARVELO_DIAS_RECUPERACION "
                                      "es 0); ") +
               Plural(diasFuera, QStringLiteral("las del día sin lote no se envían."),
                      QStringLiteral("las de los %1 días sin lote no se envían."));
    }
    return antes + QStringLiteral("se incluyen sólo las ofertas ") +
           Plural(limiteDias, QStringLiteral("del último día"),
                  QStringLiteral("de los últimos %1 días")) +
           QStringLiteral(" (TARVELO_DIAS_RECUPERACION); ") +
           Plural(diasFuera, QStringLiteral("las del día anterior no se recuperan."),
                  QStringLiteral("las de los %1 días anteriores no se recuperan."));
}

CargadorNovedades::CargadorNovedades(LoteNovedades& lote, const PedidoLote& pedido)
    : lote_(lote), pedido_(pedido), parametros_(lote.parametros()) {}

RangoManual CargadorNovedades::Rango() const {
    RangoManual r;
    const QString& desde = pedido_.rango.desde;
    const QString& hasta = pedido_.rango.hasta;
    r.porFamilia = pedido_.rango.porFamilia;
    const auto bound = [&](const QString& t) {
        if (t.trimmed().isEmpty()) {
            return QString();
        }
        return r.porFamilia ? t.trimmed() : QlUtil::FormateaCodigo(t, 25);
    };
    r.desde = bound(desde);
    r.hasta = bound(hasta);
    return r;
}

QString CargadorNovedades::FilaNoCargada(const ValoresFila& v, const QString& motivo) {
    return QStringLiteral("Id %1, artículo %2: %3").arg(v.id.trimmed(), v.codigo, motivo);
}

QString CargadorNovedades::LeeFila(const FilaOrigen& rs, ValoresFila& v, bool manual) {
    v = ValoresFila{};
    if (manual) {
        const QString letra = pedido_.rango.letra.trimmed().toUpper();
        v.tipoMov = letra.isEmpty() ? QStringLiteral("M") : letra;
    } else {
        v.tipoMov = texto(rs, QStringLiteral("Estado"));
    }
    const QString idArticulo = texto(rs, QStringLiteral("IdArticulo"));
    v.codigo = idArticulo.trimmed();
    v.descripcion = texto(rs, QStringLiteral("Descripcionarticulo"));
    v.marca = lote_.repositorio().DescripcionTipo(texto(rs, QStringLiteral("Tipo")));

    const QString sugerido = QlUtil::NoNulo(rs.Campo(columnaSugerido_));
    v.id = texto(rs, QStringLiteral("ID"));
    // A suggested price that is no number would decide the price by a guess.
    if (!FormatoNovedad::LeeImporte(sugerido)) {
        return sugerido;
    }
    const bool hayFechas = !texto(rs, QStringLiteral("FHOFERTADESDE")).isEmpty() &&
                           !texto(rs, QStringLiteral("FHOFERTAHASTA")).isEmpty();
    QDate desde, hasta;
    if (hayFechas && QlUtil::TextoAMoneda(sugerido) <= 0) {
        desde = fechaDe(rs.Campo(QStringLiteral("FHOFERTADESDE")), "FHOFERTADESDE");
        hasta = fechaDe(rs.Campo(QStringLiteral("FHOFERTAHASTA")), "FHOFERTAHASTA");
    }
    switch (ReglasLote::PrecioAplicable(QlUtil::TextoAMoneda(sugerido), hayFechas, desde, hasta,
                                        hoy_, manual)) {
    case ReglasLote::Precio::Sugerido:
        v.precio = sugerido;
        break;
    case ReglasLote::Precio::Oferta:
        v.precio = QlUtil::NoNulo(rs.Campo(columnaOferta_));
        v.precioRegular = QlUtil::NoNulo(rs.Campo(columnaVenta_));
        break;
    case ReglasLote::Precio::Venta:
        v.precio = QlUtil::NoNulo(rs.Campo(columnaVenta_));
        break;
    }
    v.precio2 = v.precio;
    v.costo = texto(rs, QStringLiteral("COSTO"));
    v.rubro = texto(rs, QStringLiteral("Rubro")).trimmed();
    for (const QString* importe : {&v.precio, &v.costo}) {
        if (!FormatoNovedad::LeeImporte(*importe)) {
            return *importe;
        }
    }
    const QString cambio = texto(rs, QStringLiteral("CambioCodBarra"));
    v.cambioCodBarra = !cambio.isEmpty() && TextoABooleano(cambio.trimmed(), true);

    LeeArticulo(idArticulo, v, manual);
    return QString();
}

void CargadorNovedades::LeeArticulo(const QString& idArticulo, ValoresFila& v, bool manual) {
    const std::optional<ArticuloLote> a = lote_.repositorio().DatosArticulo(idArticulo);
    if (!a) {
        return;
    }
    v.tasaIva = a->tasaIva;
    v.codBarra = a->codigoBarra.trimmed();
    v.pesable = a->pesable.trimmed();
    if (!manual) {
        v.descripcion = a->descripAbrev.trimmed().isEmpty() ? a->descripcion : a->descripAbrev;
    }
}

bool CargadorNovedades::YaTransmitido(const QString& codInterno, const QString& precioVenta) {
    const std::optional<QString> ultimo =
        lote_.repositorio().UltimoPrecioTransmitido(lista_, codInterno);
    return ultimo && ultimo->compare(precioVenta, Qt::CaseInsensitive) == 0;
}

bool CargadorNovedades::DecisionOferta(const FilaOrigen& rs, ValoresFila& v) {
    const QDate desde = fechaDe(rs.Campo(QStringLiteral("FHOFERTADESDE")), "FHOFERTADESDE");
    const QDate hasta = desde.isNull()
                            ? QDate()
                            : fechaDe(rs.Campo(QStringLiteral("FHOFERTAHASTA")), "FHOFERTAHASTA");
    switch (ReglasLote::DecideOferta(desde, hasta, hoy_, manana_)) {
    case ReglasLote::Oferta::SinOferta:
    case ReglasLote::Oferta::Termina:
        v.noMarcar = false;
        return true;
    case ReglasLote::Oferta::NoVence:
        ++noEmpiezan_;
        return false; // not due yet: it comes back on a later day
    case ReglasLote::Oferta::Vigente:
        v.noMarcar = true;
        if (YaTransmitido(v.codigo, v.TextoPrecio())) {
            ++yaEnviadas_;
            return false;
        }
        return true;
    }
    return true;
}

bool CargadorNovedades::YaLeida(const QString& id, bool anota) {
    bool ok = false;
    const qint64 n = id.toLongLong(&ok);
    // "7" and "07" are two texts: only the number's own text stands for it.
    if (ok && id.size() <= 20 && id == QString::number(n)) {
        if (n >= 0 && n < EstadosAlCargar::kLimiteTabla) {
            const size_t palabra = size_t(n) / 64;
            const quint64 bit = quint64(1) << (n % 64);
            if (palabra >= leidasBits_.size()) {
                if (!anota) {
                    return false;
                }
                leidasBits_.resize(std::max(palabra + 1, leidasBits_.size() * 3 / 2), 0);
            }
            const bool vista = (leidasBits_[palabra] & bit) != 0;
            if (anota) {
                leidasBits_[palabra] |= bit;
            }
            return vista;
        }
        if (leidasNumero_.contains(n)) {
            return true;
        }
        if (anota) {
            leidasNumero_.insert(n);
        }
        return false;
    }
    if (!id.isEmpty() && leidas_.contains(id)) {
        return true;
    }
    if (anota) {
        leidas_.insert(id);
    }
    return false;
}

void CargadorNovedades::RecuerdaEstado(const FilaOrigen& rs, const ValoresFila& v) {
    bool ok = false;
    const qint64 id = v.id.trimmed().toLongLong(&ok);
    if (!ok) {
        return;
    }
    lote_.estado().estadosAlCargar.insert(id, texto(rs, QStringLiteral("Estado")));
    if (!v.precioRegular.isNull()) {
        // Kept as the price is: rounded to thousandths.
        if (const auto regular = FormatoNovedad::Milesimas(QlUtil::TextoANumero(v.precioRegular))) {
            lote_.estado().regularesDeOferta.insert(id, *regular);
        }
    }
}

void CargadorNovedades::AgregaFila(ValoresFila& v) {
    FilasLote& filas = lote_.estado().filas;
    for (;;) {
        filas.Agrega(v.Fila());
        ++filas_;
        if (!v.cambioCodBarra) {
            break;
        }
        // A changed bar code is sent twice: "C" first, then "M".
        v.cambioCodBarra = false;
        v.tipoMov = QStringLiteral("M");
    }
}

ResultadoCarga CargadorNovedades::CargaNovedades() {
    return Corre(Modo::Pendientes);
}

ResultadoCarga CargadorNovedades::CargaManual() {
    return Corre(Modo::Manual);
}

ResultadoCarga CargadorNovedades::Corre(Modo modo) {
    for (;;) {
        bool recarga = false;
        ResultadoCarga r = Carga(modo, recarga);
        if (!recarga) {
            return r;
        }
        // The link came back: the load starts again from its first row.
        filas_ = 0;
        leidasBits_.clear();
        leidasNumero_.clear();
        leidas_.clear();
        noCargadas_.clear();
        yaEnviadas_ = 0;
        noEmpiezan_ = 0;
        fallidas_ = 0;
    }
}

// One pass of a load: its cursor, its banner and its counts.
struct CargadorNovedades::Pasada {
    bool manual = false;
    QString rutina;
    std::unique_ptr<CursorOrigen> cursor;
    bool cartelAbierto = false;
    int leidas = 0;
    int total = 0;
    bool incompleta = false;
    // A step before the first row failed and the operator went on.
    bool pasoIgnorado = false;
    // A range adds to the rows already loaded under their header; any other
    // load starts a batch with the request's header.
    bool agrega = false;
    CabeceraLote cabecera;
    // A range read again after a lost link replaces the rows it had added.
    int filasAntes = 0;
};

// A question is never asked under the banner, which would hide it.
void CargadorNovedades::CierraCartel(Pasada& p) {
    if (p.cartelAbierto) {
        lote_.cartel().CartelCerrar();
        p.cartelAbierto = false;
    }
}

void CargadorNovedades::AbreCartel(Pasada& p) {
    if (!p.cartelAbierto) {
        lote_.cartel().CartelInicio(QStringLiteral("Cargando Datos"), p.manual);
        p.cartelAbierto = true;
    }
}

ResultadoCarga CargadorNovedades::Termina(Pasada& p, ResultadoCarga::Estado estado) {
    // A load that ran to its end but passed over a failure did not read
    // everything: it is no whole load either.
    if (estado != ResultadoCarga::Estado::Rechazado && (fallidas_ > 0 || p.pasoIgnorado)) {
        p.incompleta = true;
    }
    // A pending load that went through is what a batch of its rows records:
    // its day is then covered for the next load. One that missed rows does
    // not cover it: the offers it did not read come with the next load.
    if (!p.manual && !p.incompleta &&
        (estado == ResultadoCarga::Estado::Cargado ||
         estado == ResultadoCarga::Estado::SinNovedades)) {
        lote_.estado().cargaPendiente = ventanaCarga_;
    }
    CierraCartel(p);
    p.cursor.reset();
    if (estado != ResultadoCarga::Estado::Rechazado && filas_ > 0) {
        lote_.MarcaAlertasDeCarga();
    }
    if (!noCargadas_.isEmpty()) {
        operador().MsgBox(
            FilasNoCargadas(int(noCargadas_.size())) + QStringLiteral("\r\n") +
                noCargadas_.join(QStringLiteral("\r\n")),
            Operador::SoloAceptar | Operador::IconoExclamacion, QStringLiteral("Aviso al Usuario"));
    }
    if (!p.manual && estado == ResultadoCarga::Estado::Cargado && filas_ == 0 &&
        yaEnviadas_ + noEmpiezan_ > 0) {
        AvisaNadaPendiente();
    }
    ResultadoCarga r;
    r.estado = estado;
    r.filas = filas_;
    r.incompleta = p.incompleta;
    r.leidas = p.leidas;
    r.total = p.total;
    EstadoLote& e = lote_.estado();
    if (p.incompleta) {
        // A range added to a load that already missed rows adds its own.
        if (p.agrega && e.cargaIncompleta) {
            e.cargaIncompleta->leidas += p.leidas;
            e.cargaIncompleta->total += p.total;
        } else {
            e.cargaIncompleta = CargaIncompleta{p.leidas, p.total, 0};
        }
    }
    // The mark counts the rows loaded as every other question does.
    if (e.cargaIncompleta) {
        e.cargaIncompleta->cargadas = e.FilasCargadas();
    }
    e.avisa();
    return r;
}

// A pending load that found candidates and kept none says why.
void CargadorNovedades::AvisaNadaPendiente() const {
    QStringList motivos;
    if (yaEnviadas_ > 0) {
        motivos << Plural(yaEnviadas_,
                          QStringLiteral("1 oferta vigente ya se envió con ese precio."),
                          QStringLiteral("%1 ofertas vigentes ya se enviaron con ese precio."));
    }
    if (noEmpiezan_ > 0) {
        motivos << Plural(noEmpiezan_, QStringLiteral("1 oferta todavía no empieza."),
                          QStringLiteral("%1 ofertas todavía no empiezan."));
    }
    operador().MsgBox(kNadaPendiente.arg(lista_.trimmed()) + QStringLiteral("\r\n") +
                          motivos.join(QStringLiteral("\r\n")),
                      Operador::SoloAceptar | Operador::IconoInformacion,
                      QStringLiteral("Aviso al Usuario"));
}

void CargadorNovedades::Inicia(const CabeceraLote& cabecera) {
    lote_.RefrescaParametros();
    columnaSugerido_ = QStringLiteral("precio") + parametros_.claseSugeridaEfectiva();
    columnaOferta_ = QStringLiteral("precio") + parametros_.claseOferta.trimmed();
    columnaVenta_ = QStringLiteral("precio") + parametros_.claseVenta.trimmed();
    lista_ = cabecera.codigoListaDeLote();
    hoy_ = Reloj::hoy();
    manana_ = hoy_.addDays(1);
    // Today's load, should the list's last day not be read.
    ventanaCarga_ = ReglasLote::VentanaDeCarga(hoy_, std::nullopt, 0, false);
}

// The days the pending load takes offers for: today's, and the days since
// the list's last batch of a pending load when that is older than yesterday.
void CargadorNovedades::CalculaVentana() {
    const std::optional<QDate> ultimo = pedido_.recupera
                                            ? lote_.repositorio().UltimaCargaPendiente(lista_)
                                            : std::optional<QDate>();
    ventanaCarga_ =
        ReglasLote::VentanaDeCarga(hoy_, ultimo, parametros_.diasRecuperacion, pedido_.recupera);
}

void CargadorNovedades::Abre(Pasada& p) {
    if (p.manual) {
        p.cursor = lote_.repositorio().Manual(lista_, Rango());
    } else if (ventanaCarga_.recupera()) {
        p.cursor = lote_.repositorio().PendientesRecuperando(lista_, ventanaCarga_);
    } else {
        p.cursor = lote_.repositorio().Pendientes(lista_, hoy_, manana_);
    }
}

void CargadorNovedades::FijaCabecera(const Pasada& p) {
    EstadoLote& estado = lote_.estado();
    // What the batches held when the load began: what others record later
    // is told apart at generation. A range added keeps its load's.
    if (!p.agrega) {
        estado.ultimaFilaAlCargar = lote_.repositorio().UltimaFilaDeLotes();
    }
    estado.cabecera = p.cabecera;
    if (p.manual && !p.agrega) {
        // A range on its own is no pending load.
        estado.cargaPendiente.reset();
        estado.textoRecuperacion.clear();
        estado.cargaIncompleta.reset();
    }
}

void CargadorNovedades::AvisaRecuperacion() {
    EstadoLote& estado = lote_.estado();
    estado.textoRecuperacion =
        DiasSinNovedad::aviso(ventanaCarga_.recuperaDesde, ventanaCarga_.recuperaHasta);
    estado.avisa();
    if (ventanaCarga_.diasFueraDeLimite > 0) {
        operador().MsgBox(TextoFueraDeLimite(lista_.trimmed(), ventanaCarga_.ultimoDia,
                                             ventanaCarga_.limiteDias,
                                             ventanaCarga_.diasFueraDeLimite),
                          Operador::SoloAceptar | Operador::IconoExclamacion,
                          QStringLiteral("Aviso al Usuario"));
    }
}

// One question per failure. A failure that lost the link cannot go on
// reading: Retry connects again and loads from the start, any other answer
// ends the load with what was read, marked incomplete. Nor can a source whose
// own statement failed (its next row never comes): Retry runs the load again
// from the start, any other answer ends it marked incomplete. A failure of
// one row (a lookup of its article, a value of it) is retried on that row,
// or passed over (the load is then not whole), or ends the load.
CargadorNovedades::Tras CargadorNovedades::Intenta(Pasada& p, const std::function<void()>& f,
                                                   bool avance) {
    for (;;) {
        ErrorKX error;
        try {
            f();
            return Tras::Sigue;
        } catch (const FalloKX& e) {
            error = e.error();
        } catch (const std::exception& e) {
            error = ErrorKX{5, QString::fromLocal8Bit(e.what()), QString()};
        }
        const bool perdido = lote_.repositorio().EnlacePerdido();
        CierraCartel(p);
        const int respuesta = LoteNovedades::ReportaError(error, p.rutina);
        if (perdido || avance) {
            return respuesta == Operador::Reintentar ? Tras::Recarga : Tras::Deja;
        }
        if (respuesta == Operador::Reintentar) {
            AbreCartel(p);
            continue;
        }
        if (respuesta == Operador::Ignorar) {
            const QString linea = FilaFallida(p.cursor->fila(), error);
            if (!linea.isEmpty()) {
                noCargadas_ << linea;
            }
            ++fallidas_;
            AbreCartel(p);
            return Tras::Salta;
        }
        return Tras::Deja;
    }
}

QString CargadorNovedades::FilaFallida(const FilaOrigen& fila, const ErrorKX& error) {
    QString id, articulo;
    try {
        id = texto(fila, QStringLiteral("ID")).trimmed();
        articulo = texto(fila, QStringLiteral("IdArticulo")).trimmed();
    } catch (...) {
        return QString(); // a row that cannot even say its ID is not named
    }
    if (id.isEmpty()) {
        return QString();
    }
    return QStringLiteral("Id %1, artículo %2: no se pudo leer (%3)")
        .arg(id, articulo, error.descripcion.trimmed());
}

ResultadoCarga CargadorNovedades::Falla(Pasada& p, Tras t, bool& recarga) {
    p.incompleta = true;
    if (t == Tras::Recarga) {
        // The source's statement is gone with its failure: the load is read
        // again from its first row, on a new link when the old one was lost.
        const bool perdido = lote_.repositorio().EnlacePerdido();
        p.cursor.reset();
        if (!perdido || lote_.repositorio().Reconecta()) {
            if (p.manual) {
                lote_.estado().filas.Recorta(p.filasAntes);
            }
            CierraCartel(p);
            recarga = true;
            return ResultadoCarga{};
        }
    }
    return Termina(p, ResultadoCarga::Estado::Abandonado);
}

bool CargadorNovedades::TomaFila(const FilaOrigen& fila, const Pasada& p) {
    ValoresFila v;
    const QString ilegible = LeeFila(fila, v, p.manual);
    const QString id = v.id.trimmed();
    // Noted as read only once nothing of it can fail: a row tried again after
    // a failure is no repeated row.
    if (YaLeida(id, false)) {
        noCargadas_ << FilaNoCargada(v, QStringLiteral("repetida en el origen"));
        return false;
    }
    const bool cancelado = TomaLeida(fila, v, ilegible, p);
    YaLeida(id);
    return cancelado;
}

bool CargadorNovedades::TomaLeida(const FilaOrigen& fila, ValoresFila& v, const QString& ilegible,
                                  const Pasada& p) {
    if (!ilegible.isNull()) {
        noCargadas_ << FilaNoCargada(
            v, QStringLiteral("el importe \"%1\" no es un número").arg(ilegible));
        return false;
    }
    v.FormateaFila(parametros_.ivaPorDefecto, p.manual);
    if (!p.manual && !DecisionOferta(fila, v)) {
        return false;
    }
    if (v.cambioCodBarra) {
        v.tipoMov = QStringLiteral("C");
    }
    if (p.manual) {
        v.noMarcar = !pedido_.rango.marca;
        RecuerdaEstado(fila, v);
        AgregaFila(v);
        return lote_.MuestraAvance(lote_.estado().filas.Cantidad(), p.total);
    }
    if (v.PrecioPositivo()) {
        RecuerdaEstado(fila, v);
        AgregaFila(v);
        lote_.MuestraAvance(filas_, p.total);
    } else {
        // A price of nothing is never sent; the row stays pending until its
        // price is set, and the operator is told so, once.
        if (lote_.PrimerAvisoDePrecioCero(lista_ + QLatin1Char('|') + v.id.trimmed())) {
            noCargadas_ << FilaNoCargada(v, QStringLiteral("el precio es 0"));
        }
    }
    return false;
}

ResultadoCarga CargadorNovedades::Carga(Modo modo, bool& recarga) {
    Pasada p;
    p.manual = modo == Modo::Manual;
    p.rutina = p.manual ? kRutinaManual : kRutinaNovedades;
    const Pasos pasos([&](const ErrorKX& e) {
        CierraCartel(p);
        const int respuesta = LoteNovedades::ReportaError(e, p.rutina);
        if (respuesta == Operador::Ignorar) {
            p.pasoIgnorado = true;
        }
        return respuesta;
    });
    EstadoLote& estadoLote = lote_.estado();
    p.agrega = p.manual && estadoLote.cabecera && estadoLote.FilasCargadas() > 0;
    p.cabecera = p.agrega ? *estadoLote.cabecera : pedido_.cabecera;
    if (p.cabecera.codigoLista().size() > ReglasLote::kLargoLista) {
        operador().MsgBox(GeneradorLote::kListaLarga,
                          Operador::SoloAceptar | Operador::IconoInformacion,
                          QStringLiteral("Aviso al Usuario"));
        return Termina(p, ResultadoCarga::Estado::Rechazado);
    }
    p.filasAntes = estadoLote.filas.Cantidad();
    const auto inicia = [&] { Inicia(p.cabecera); };
    const auto fijaCabecera = [&] { FijaCabecera(p); };
    const auto abre = [&] { Abre(p); };
    const bool iniciado = p.manual ? pasos.pasos({inicia, fijaCabecera, abre})
                                   : pasos.pasos({inicia, [&] { CalculaVentana(); },
                                                  [&] { lote_.VaciaLote(); }, fijaCabecera, abre});
    if (!iniciado) {
        return Termina(p, ResultadoCarga::Estado::Abandonado);
    }
    if (!p.manual && (ventanaCarga_.recupera() || ventanaCarga_.diasFueraDeLimite > 0)) {
        AvisaRecuperacion();
    }
    if (!p.cursor) {
        return Termina(p, ResultadoCarga::Estado::Cargado);
    }
    if (!p.cursor->hay()) {
        operador().MsgBox(LoteNovedades::kSinNovedades,
                          Operador::SoloAceptar | Operador::IconoInformacion,
                          QStringLiteral("Aviso al Usuario"));
        return Termina(p, ResultadoCarga::Estado::SinNovedades);
    }
    p.total = p.cursor->total();
    AbreCartel(p);
    // The pending load knows its size: room for its rows and a few doubles.
    if (!p.manual) {
        estadoLote.filas.Reserva(p.total + p.total / 16 + 2);
    }
    lote_.IniciaAvance();
    // The banner's counter and its cancel button stay live with the window's
    // events run a few times a second; running them at every row cost the
    // load a good part of its time.
    QElapsedTimer eventos;
    eventos.start();
    Programa::permiteEventos();
    while (p.cursor->hay()) {
        if (eventos.elapsed() >= kIntervaloEventosMs) {
            eventos.restart();
            Programa::permiteEventos();
        }
        bool cancelado = false;
        const Tras t = Intenta(p, [&] { cancelado = TomaFila(p.cursor->fila(), p); }, false);
        if (t != Tras::Sigue && t != Tras::Salta) {
            return Falla(p, t, recarga);
        }
        // A row passed over after its failure was not read.
        if (t == Tras::Sigue) {
            ++p.leidas;
        }
        if (cancelado) {
            return Termina(p, ResultadoCarga::Estado::Cancelado);
        }
        // The next row may come from the server (a cursor's next block): a
        // lost link there is a failure like any other, with its question.
        if (const Tras s = Intenta(p, [&] { p.cursor->siguiente(); }, true); s != Tras::Sigue) {
            return Falla(p, s, recarga);
        }
    }
    return Termina(p, ResultadoCarga::Estado::Cargado);
}
