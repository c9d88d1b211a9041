#include "formulario_lote/FormularioLote.h"

#include "formulario_lote/EstadoVentana.h"
#include "generator/CargadorLote.h"
#include "generator/ReglasLote.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/Operador.h"
#include "utility_library/Pasos.h"
#include "utility_library/Regional.h"
#include "utility_library/Reloj.h"

namespace {
bool es(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
} // namespace

void FormularioLote::InicializaFormulario() {
    EstadoVentana& v = ventana_;
    // Each step on its own: one that fails is passed over.
    const auto intenta = PasosSilenciosos();
    intenta.paso([&] {
        for (auto& t : v.campos) {
            t.clear();
        }
    });
    intenta.paso([&] {
        v.fijaLista(std::nullopt);
        v.fijaRuta(EstadoVentana::kSinRuta);
    });
    intenta.paso([&] { HabilitaEdicion(false); });
    intenta.paso(
        [&] { v.campo(QStringLiteral("Codigo")) = QString::number(lote_.ProximoCodigo()); });
    intenta.paso([&] { lote_.Reinicia(); });
    intenta.paso([&] { v.campo(QStringLiteral("Fecha")) = Regional::fechaCorta(Reloj::hoy()); });
    intenta.paso([&] { v.rangoSinMarcar = false; });
    v.avisa();
}

void FormularioLote::MuestraCabecera(const CabeceraLote& cabecera) {
    for (const char* nombre : {"Codigo", "Fecha", "IdLista"}) {
        const QString campo = QLatin1String(nombre);
        if (!Coincide(cabecera, campo, ventana_.campo(campo))) {
            ventana_.campo(campo) = ValorDeCampo(cabecera, campo);
        }
    }
    ventana_.avisa();
}

void FormularioLote::HabilitaEdicion(bool edicion) {
    ventana_.fijaModo(edicion ? ModoVentana::Edicion : ModoVentana::Inicial);
    ventana_.rangoVisible = false;
    ventana_.avisa();
}

LoteNovedades::EleccionLista FormularioLote::EligeLista(const QString& texto) {
    const LoteNovedades::ListaElegida e = lote_.ConfirmaLista(texto);
    // A list that is not chosen: the label no longer shows one.
    ventana_.fijaLista(e.lista);
    if (e.eleccion == LoteNovedades::EleccionLista::Elegida) {
        HabilitaEdicion(true);
    } else {
        ventana_.avisa();
    }
    return e.eleccion;
}

bool FormularioLote::AceptaFecha() {
    QString& fecha = ventana_.campo(QStringLiteral("Fecha"));
    if (fecha.trimmed().isEmpty()) {
        fecha = Regional::fechaCorta(Reloj::hoy());
        ventana_.avisa();
        return true;
    }
    return Regional::leeFecha(fecha.trimmed()).isValid();
}

std::optional<FormularioLote::Rechazo> FormularioLote::ConfirmaCabecera() {
    if (!AceptaFecha()) {
        return Rechazo{QStringLiteral("Fecha"), LoteNovedades::kFechaInvalida};
    }
    const QString lista = ventana_.campo(QStringLiteral("IdLista"));
    const std::optional<ListaPrecios>& confirmada = ventana_.lista();
    if (confirmada && confirmada->EsCodigo(lista)) {
        return std::nullopt;
    }
    // Typed and left without Enter: looked up now, and its name shown.
    const LoteNovedades::EleccionLista eleccion = EligeLista(lista);
    if (eleccion != LoteNovedades::EleccionLista::Elegida) {
        return Rechazo{QStringLiteral("IdLista"), LoteNovedades::MotivoLista(eleccion)};
    }
    return std::nullopt;
}

CabeceraLote FormularioLote::Cabecera() const {
    const EstadoVentana& v = ventana_;
    CabeceraLote c;
    c.textoCodigo = v.campo(QStringLiteral("Codigo")).trimmed();
    c.codigo = ReglasLote::LeeCodigo(c.textoCodigo);
    c.fecha = v.campo(QStringLiteral("Fecha"));
    c.textoLista = v.campo(QStringLiteral("IdLista")).trimmed();
    if (v.lista() && v.lista()->EsCodigo(c.textoLista)) {
        c.lista = v.lista();
    }
    return c;
}

PedidoLote FormularioLote::Pedido() const {
    const EstadoVentana& v = ventana_;
    PedidoLote p;
    p.cabecera = Cabecera();
    p.ruta = v.textoRuta;
    p.rango.porFamilia = v.tipoRango.compare(QLatin1String("Familia"), Qt::CaseInsensitive) == 0;
    p.rango.desde = v.campo(QStringLiteral("ArtDesde"));
    p.rango.hasta = v.campo(QStringLiteral("ArtHasta"));
    p.rango.letra = v.campo(QStringLiteral("Letra"));
    p.rango.marca = v.rangoSinMarcar;
    return p;
}

bool FormularioLote::EsDeCabecera(const QString& campoDeDatos) {
    return es(campoDeDatos, "Codigo") || es(campoDeDatos, "Fecha") || es(campoDeDatos, "IdLista");
}

QString FormularioLote::ValorDeCampo(const CabeceraLote& c, const QString& campoDeDatos) {
    if (es(campoDeDatos, "Codigo")) {
        return c.codigo ? QString::number(*c.codigo) : c.textoCodigo;
    }
    if (es(campoDeDatos, "Fecha")) {
        return c.fecha;
    }
    if (es(campoDeDatos, "IdLista")) {
        return c.codigoLista();
    }
    return QString();
}

bool FormularioLote::Coincide(const CabeceraLote& c, const QString& campoDeDatos,
                              const QString& texto) {
    const QString t = texto.trimmed();
    if (es(campoDeDatos, "Codigo")) {
        const std::optional<qint64> n = ReglasLote::LeeCodigo(t);
        return n ? n == c.codigo : t == c.textoCodigo;
    }
    if (es(campoDeDatos, "Fecha")) {
        // The same day typed another way is the same batch date.
        const QDate a = Regional::leeFecha(t), b = Regional::leeFecha(c.fecha.trimmed());
        return a.isValid() && b.isValid() ? a == b : t == c.fecha.trimmed();
    }
    if (es(campoDeDatos, "IdLista")) {
        // Codes compare as the database compares them: case and trailing blanks aside.
        return t.compare(c.codigoLista(), Qt::CaseInsensitive) == 0;
    }
    return true;
}

ResultadoCarga FormularioLote::CargaConCabecera(bool manual) {
    const EstadoVentana& v = ventana_;
    // A range adds to the rows already loaded under their header: the fields
    // show that header. Any other load starts a batch with the fields'.
    if (manual && v.cabecera && v.FilasCargadas() > 0) {
        MuestraCabecera(*v.cabecera);
        return lote_.CargaManual(Pedido());
    }
    const QString rutina =
        manual ? QStringLiteral("CargaManual") : QStringLiteral("CargaNovedades");
    const Pasos pasos([&](const ErrorKX& e) { return LoteNovedades::ReportaError(e, rutina); });
    ResultadoCarga r;
    std::optional<Rechazo> rechazo;
    if (!pasos.paso([&] { rechazo = ConfirmaCabecera(); })) {
        r.estado = ResultadoCarga::Estado::Abandonado;
        ventana_.avisa();
        return r;
    }
    if (rechazo) {
        operador().MsgBox(rechazo->mensaje, Operador::SoloAceptar | Operador::IconoInformacion,
                          QStringLiteral("Aviso al operador..."));
        r.estado = ResultadoCarga::Estado::Rechazado;
        r.campo = rechazo->campo;
        ventana_.avisa();
        return r;
    }
    return manual ? lote_.CargaManual(Pedido()) : lote_.CargaNovedades(Pedido());
}

ResultadoCarga FormularioLote::Carga() {
    const ResultadoCarga r = CargaNovedades();
    ventana_.avisa();
    return r;
}

ResultadoCarga FormularioLote::CargaNovedades() {
    return CargaConCabecera(false);
}

void FormularioLote::AbreRangoManual() {
    EstadoVentana& v = ventana_;
    const auto intenta = PasosSilenciosos();
    intenta.paso([&] {
        v.campo(QStringLiteral("ArtDesde")).clear();
        v.campo(QStringLiteral("ArtHasta")).clear();
    });
    intenta.paso([&] { v.campo(QStringLiteral("LETRA")) = QStringLiteral("M"); });
    intenta.paso([&] { v.rangoSinMarcar = false; });
    intenta.paso([&] { v.rangoVisible = true; });
    v.avisa();
}

ResultadoCarga FormularioLote::AceptaRangoManual() {
    ventana_.rangoVisible = false;
    ventana_.avisa();
    return CargaManual();
}

void FormularioLote::CierraRangoManual() {
    ventana_.rangoVisible = false;
    ventana_.avisa();
}

ResultadoCarga FormularioLote::CargaManual() {
    return CargaConCabecera(true);
}

ResultadoCarga FormularioLote::CargaLote() {
    EstadoVentana& v = ventana_;
    const std::optional<qint64> codigo = ReglasLote::LeeCodigo(v.campo(QStringLiteral("Codigo")));
    if (!codigo) {
        operador().MsgBox(CargadorLote::kCodigoInvalido,
                          Operador::SoloAceptar | Operador::IconoInformacion,
                          QStringLiteral("Aviso al Usuario"));
        ResultadoCarga r;
        r.estado = ResultadoCarga::Estado::Rechazado;
        return r;
    }
    const ResultadoCarga r = lote_.CargaLote(*codigo);
    // The stored batch's header and path, as recorded, once they were read.
    if (v.loteRecargado && v.cabecera && v.cabecera->codigo == codigo) {
        v.campo(QStringLiteral("Fecha")) = v.cabecera->fecha;
        v.campo(QStringLiteral("IdLista")) = v.cabecera->textoLista;
        v.fijaLista(v.cabecera->lista);
        v.fijaRuta(r.ruta);
    }
    if (r.estado == ResultadoCarga::Estado::Cargado) {
        v.fijaModo(ModoVentana::Regeneracion);
    }
    v.avisa();
    return r;
}

ResultadoGeneracion FormularioLote::Genera() {
    EstadoVentana& v = ventana_;
    // The header of the load, never the fields as they read now: the fields
    // show it again, and the generation writes it.
    MuestraCabecera(v.cabecera ? *v.cabecera : Cabecera());
    const ResultadoGeneracion r = lote_.Genera(Pedido());
    if (r.terminado) {
        InicializaFormulario();
    } else if (r.otroCodigo) {
        v.campo(QStringLiteral("Codigo")) = r.codigo;
        v.avisa();
    }
    return r;
}

void FormularioLote::ImprimeTestigo(bool etiquetas) {
    // The batch the window shows, its code read as every command reads it.
    const std::optional<qint64> codigo = lote_.LeeCodigo(ventana_.campo(QStringLiteral("Codigo")));
    if (!codigo) {
        throw FalloKX(3021, CargadorLote::kCodigoInvalido, QStringLiteral("ImprimeTestigo"));
    }
    lote_.ImprimeTestigo(*codigo, etiquetas);
}
