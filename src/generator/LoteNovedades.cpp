#include "generator/LoteNovedades.h"

#include "generator/AlertasPrecio.h"
#include "generator/ArchivosCambio.h"
#include "generator/CargadorLote.h"
#include "generator/CargadorNovedades.h"
#include "generator/EstadoLote.h"
#include "generator/FilaNovedad.h"
#include "generator/GeneradorLote.h"
#include "generator/HistorialLote.h"
#include "generator/ImpresorTestigo.h"
#include "generator/ReglasLote.h"
#include "generator/RepositorioLote.h"
#include "generator/RevisionFormato.h"
#include "progress/Dll_Display.h"
#include "utility_library/ArchivoPublicado.h"
#include "utility_library/CarpetasPrograma.h"
#include "utility_library/ErrorKX.h"
#include "utility_library/LogKX.h"
#include "utility_library/Operador.h"
#include "utility_library/Pasos.h"
#include "utility_library/Plural.h"
#include "utility_library/Programa.h"
#include "utility_library/QlUtil.h"
#include "utility_library/Reloj.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

const QString LoteNovedades::kSinNovedades = QStringLiteral("No se encontraron novedades!!!");
const QString LoteNovedades::kFechaInvalida =
    QStringLiteral("Debe ingresar un formato de fecha válido.");
const QString LoteNovedades::kFaltaLista = QStringLiteral("Debe ingresar una Lista de Precios.");
const QString LoteNovedades::kListaInexistente =
    QStringLiteral("La lista de precios ingresada es inexistente.");
QString LoteNovedades::Descartar(int filas) {
    return Plural(filas, QStringLiteral("¿Descartar la fila cargada?"),
                  QStringLiteral("¿Descartar las %1 filas cargadas?"));
}

LoteNovedades::LoteNovedades(EstadoLote& estado, RepositorioLote& repositorio, Dll_Display& cartel,
                             FuenteParametros fuente)
    : estado_(estado), repositorio_(repositorio), cartel_(cartel), fuente_(std::move(fuente)) {}

LoteNovedades::LoteNovedades(EstadoLote& estado, RepositorioLote& repositorio, Dll_Display& cartel,
                             const ParametrosLote& parametros)
    : estado_(estado), repositorio_(repositorio), cartel_(cartel), parametros_(parametros) {}

void LoteNovedades::RefrescaParametros() {
    if (fuente_) {
        parametros_ = fuente_();
    }
}

LoteNovedades::~LoteNovedades() = default;

void LoteNovedades::fijaImpresor(ImpresorTestigo* impresor) {
    impresor_ = impresor;
}

void LoteNovedades::fijaArticulosBalanza(ArticulosBalanza* articulos) {
    articulos_ = articulos;
}

ArticulosBalanza& LoteNovedades::articulosBalanza() {
    return articulos_ ? *articulos_ : repositorio_;
}

int LoteNovedades::ReportaError(const ErrorKX& e, const QString& rutina) {
    ErrorKX conRutina = e;
    if (conRutina.fuente.trimmed().isEmpty()) {
        conRutina.fuente = rutina;
    }
    return QlUtil::ReportaError(conRutina);
}

void LoteNovedades::VaciaLote() {
    estado_.filas.Vacia();
    estado_.estadosAlCargar.clear();
    estado_.regularesDeOferta.clear();
    estado_.cabecera.reset();
    estado_.cargaPendiente.reset();
    estado_.textoRecuperacion.clear();
    estado_.cargaIncompleta.reset();
    estado_.ultimaFilaAlCargar.reset();
}

bool LoteNovedades::MuestraAvance(int fila, int total) {
    if (ciclo_ > 40) {
        ciclo_ = 0;
    }
    ++ciclo_;
    bool cancelado = false;
    cartel_.CartelMostrar(cancelado, QStringLiteral("Cargando Datos"),
                          QString::number(fila) + QStringLiteral(" de ") + QString::number(total),
                          QString(ciclo_, QLatin1Char('|')));
    return cancelado;
}

LoteNovedades::ListaElegida LoteNovedades::ConfirmaLista(const QString& texto) const {
    ListaElegida r;
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        return r;
    }
    const std::optional<QString> nombre =
        repositorio_.ListaDeVenta(QlUtil::FormateaCodigo(t, ReglasLote::kLargoLista));
    if (!nombre) {
        r.eleccion = EleccionLista::Inexistente;
        return r;
    }
    r.eleccion = EleccionLista::Elegida;
    r.lista = ListaPrecios::Leida(t, *nombre);
    return r;
}

QString LoteNovedades::MotivoLista(EleccionLista eleccion) {
    switch (eleccion) {
    case EleccionLista::Vacia:
        return kFaltaLista;
    case EleccionLista::Inexistente:
        return kListaInexistente;
    case EleccionLista::Elegida:
        break;
    }
    return QString();
}

qint64 LoteNovedades::ProximoCodigo() const {
    return repositorio_.ProximoCodigo();
}

qint64 LoteNovedades::MaximoCodigo() const {
    return repositorio_.MaximoCodigo();
}

std::optional<qint64> LoteNovedades::LeeCodigo(const QString& texto) const {
    const std::optional<qint64> c = ReglasLote::LeeCodigo(texto);
    if (!c || *c > repositorio_.MaximoCodigo()) {
        return std::nullopt;
    }
    return c;
}

LoteNovedades::CodigoRevisado LoteNovedades::RevisaCodigo(const QString& texto) const {
    CodigoRevisado r;
    const std::optional<qint64> c = LeeCodigo(texto);
    if (!c) {
        return r;
    }
    r.codigo = *c;
    if (repositorio_.ExisteLote(*c)) {
        r.estado = EstadoCodigo::Existente;
    } else if (*c >= 1) {
        // Batch codes are numbered from 1: a batch stored under 0 by
        // another program still reopens, but none is made new under it.
        r.estado = EstadoCodigo::Nuevo;
    }
    return r;
}

void LoteNovedades::Reinicia() {
    // Each step on its own: one that fails is passed over.
    const auto intenta = PasosSilenciosos();
    intenta.paso([&] {
        estado_.loteRecargado = false;
        estado_.progresoValor = 0;
    });
    intenta.paso([&] { VaciaLote(); });
    estado_.avisa();
}

int LoteNovedades::FilasSinGenerar() const {
    return estado_.loteRecargado ? 0 : estado_.FilasCargadas();
}

bool LoteNovedades::ConfirmaDescartar() {
    const int filas = FilasSinGenerar();
    if (filas == 0) {
        return true;
    }
    return operador().MsgBox(Descartar(filas),
                             Operador::SiNo | Operador::IconoPregunta | Operador::SegundoPorDefecto,
                             QStringLiteral("Aviso al operador...")) == Operador::Si;
}

QString LoteNovedades::RutaDeCarpeta(const QString& carpeta) {
    const bool conBarra = carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\'));
    return RutaExaminada(conBarra ? carpeta : carpeta + QLatin1Char('/'));
}

QString LoteNovedades::RutaExaminada(const QString& archivoElegido) {
    const qsizetype barra =
        std::max(archivoElegido.lastIndexOf(QLatin1Char('\\')), archivoElegido.lastIndexOf('/'));
    return archivoElegido.left(barra + 1) + QStringLiteral("CAMBIOS.TXT");
}

ResultadoCarga LoteNovedades::CargaNovedades(const PedidoLote& pedido) {
    return CargadorNovedades(*this, pedido).CargaNovedades();
}

ResultadoCarga LoteNovedades::CargaManual(const PedidoLote& pedido) {
    return CargadorNovedades(*this, pedido).CargaManual();
}

ResultadoCarga LoteNovedades::CargaLote(qint64 codigo) {
    return CargadorLote(*this).CargaLote(codigo);
}

QStringList LoteNovedades::PublicaPendientes() {
    QStringList avisos;
    const auto anota = [&](const QString& aviso) {
        avisos << aviso;
        LogKX::agrega(CarpetasPrograma::escritura() + QStringLiteral("KXERR.LOG"),
                      LogKX::linea(Reloj::ahora(),
                                   LogKX::textoRutina(QStringLiteral("cmdExportar")), aviso, 0));
    };
    std::vector<PublicacionPendiente> pendientes;
    try {
        pendientes = repositorio_.PublicacionesPendientes();
    } catch (const FalloKX& f) {
        anota(QStringLiteral("No se pudo consultar los lotes sin publicar: ") +
              f.error().descripcion);
        return avisos;
    }
    for (const PublicacionPendiente& p : pendientes) {
        // A generation still running on this machine is between its commit
        // and its renames: it publishes its own files.
        if (std::any_of(p.archivos.begin(), p.archivos.end(),
                        [](const PublicacionPendiente::Archivo& a) {
                            return ArchivoPublicado::deOtroProcesoVivo(a.temporal);
                        })) {
            continue;
        }
        // Its copies were to be kept before the renames: kept now, as any
        // publication keeps them, from the same whole temporary files, where
        // this publication's records put them (the latest record of each file).
        std::vector<ArchivoGrabado> grabados;
        try {
            grabados = repositorio_.ArchivosGrabados(p.codigo);
        } catch (const FalloKX& f) {
            anota(QStringLiteral("No se pudo guardar la copia del lote %1 en el historial: %2")
                      .arg(p.codigo)
                      .arg(f.error().descripcion));
        }
        for (const PublicacionPendiente::Archivo& x : p.archivos) {
            const QString nombre = QFileInfo(x.destino).fileName();
            const auto a =
                std::find_if(grabados.rbegin(), grabados.rend(), [&](const ArchivoGrabado& g) {
                    return g.archivo.compare(nombre, Qt::CaseInsensitive) == 0;
                });
            // Without its temporary file it was published already, copy first.
            if (a == grabados.rend() || a->copia.isEmpty() || !QFileInfo::exists(x.temporal)) {
                continue;
            }
            try {
                if (!HistorialLote::GuardaEn(ArchivosCambio::RutaLocal(a->copia), x.temporal)) {
                    anota(QStringLiteral("No se pudo guardar la copia del lote %1 en el "
                                         "historial: %2 no es una ruta del historial")
                              .arg(p.codigo)
                              .arg(QDir::toNativeSeparators(a->copia)));
                }
            } catch (const FalloKX& f) {
                anota(QStringLiteral("No se pudo guardar la copia del lote %1 en el historial: %2")
                          .arg(p.codigo)
                          .arg(f.error().descripcion));
            }
        }
        try {
            ArchivosCambio::PublicaPendiente(p);
            repositorio_.PublicacionHecha(p.codigo);
            anota(QStringLiteral("Se publicaron los archivos del lote %1, que una generación "
                                 "interrumpida dejó sin publicar: %2")
                      .arg(p.codigo)
                      .arg(QDir::toNativeSeparators(
                          p.archivos.empty() ? QString() : p.archivos.front().destino)));
        } catch (const FalloKX& f) {
            anota(QStringLiteral("No se pudo publicar el lote %1: %2")
                      .arg(p.codigo)
                      .arg(f.error().descripcion));
        }
    }
    return avisos;
}

QList<AlertaFila> LoteNovedades::AlertasDesde(const QString& lista, int desde, int& hasta) {
    const EstadoLote& v = estado_;
    // A block of articles at a time: their last prices in one question, then
    // their rows, so that a batch of any size holds one block's answers (a
    // few hundred KB), and a distant server is asked a few times only.
    constexpr int kArticulosPorBloque = 10000;
    const QStringList articulos =
        AlertasPrecio::Articulos(v.filas, desde, kArticulosPorBloque, hasta);
    QHash<QString, QString> anteriores;
    if (!articulos.isEmpty()) {
        anteriores = repositorio_.UltimosPreciosTransmitidos(lista, articulos);
    }
    return AlertasPrecio::Revisa(v.filas, v.regularesDeOferta, anteriores, parametros_.alertas,
                                 desde, hasta);
}

void LoteNovedades::MarcaAlertas(const QList<AlertaFila>& alertas) {
    estado_.filas.QuitaMotivos(QStringLiteral("Alerta: "));
    for (const AlertaFila& a : alertas) {
        for (const QString& m : a.motivos) {
            estado_.filas.AgregaMotivo(a.fila, QStringLiteral("Alerta: ") + m);
        }
    }
}

void LoteNovedades::MarcaAlertasDeCarga() {
    FilasLote& filas = estado_.filas;
    if (!alertasAlCargar_ || !estado_.cabecera || estado_.loteRecargado) {
        return;
    }
    const QString lista = estado_.cabecera->codigoListaDeLote();
    QList<AlertaFila> alertas;
    // Only a preview of what "&Generar" asks about: a failure here loses
    // nothing, since the generation looks at every price again.
    Intenta([&] {
        for (int desde = 1; desde <= filas.Cantidad();) {
            int hasta = desde;
            alertas += AlertasDesde(lista, desde, hasta);
            desde = std::max(hasta, desde + 1);
        }
    });
    MarcaAlertas(alertas);
    MarcaFormato(RevisaFormato(filas));
}

void LoteNovedades::MarcaFormato(const RevisionFormato& revision) {
    FilasLote& filas = estado_.filas;
    filas.QuitaMotivos(FilasLote::kFueraDeFormato);
    for (int f : revision.filas()) {
        filas.AgregaMotivo(f, FilasLote::kFueraDeFormato);
    }
}

ResultadoGeneracion LoteNovedades::Genera(const PedidoLote& pedido) {
    return GeneradorLote(*this, pedido).Genera();
}

void LoteNovedades::ImprimeTestigo(qint64 codigo, bool etiquetas) {
    if (!impresor_) {
        throw FalloKX(3021, QStringLiteral("No hay impresora de reportes disponible"),
                      QStringLiteral("ImprimeTestigo"));
    }
    impresor_->ImprimeTestigo(codigo, etiquetas);
}
