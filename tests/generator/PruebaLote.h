#pragma once

#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "OperadorGuion.h"
#include "generator/EstadoLote.h"
#include "generator/FilaNovedad.h"
#include "generator/ImpresorTestigo.h"
#include "generator/LoteNovedades.h"
#include "generator/PedidoLote.h"
#include "generator/ReglasLote.h"
#include "generator_sql/ParametrosConfigurados.h"
#include "generator_sql/RepositorioLoteSql.h"
#include "progress/CartelSilencioso.h"
#include "runtime/Configuracion.h"
#include "runtime/ValoresGlobales.h"
#include "utility_library/Regional.h"
#include "utility_library/Reloj.h"

#include <QDate>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// Passes every box to the script, first running `antes` for each error
// dialog (`unaVez`: for the first one only), so a test can look at or mend
// the state while the question waits.
struct OperadorAlPreguntar : Operador {
    OperadorAlPreguntar(OperadorGuion& op, std::function<void()> antes, bool unaVez = false)
        : op_(op), antes_(std::move(antes)), unaVez_(unaVez) {}
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        if ((estilo & 7) == AbortarReintentarIgnorar && antes_) {
            const std::function<void()> f = antes_;
            if (unaVez_) {
                antes_ = nullptr;
            }
            f();
        }
        return op_.MsgBox(texto, estilo, titulo);
    }
    bool InputBox(const QString& t, const QString& ti, QString& v) override {
        return op_.InputBox(t, ti, v);
    }
    QString GuardarArchivo(const QString& a, const QString& b, const QString& c,
                           const QString& d) override {
        return op_.GuardarArchivo(a, b, c, d);
    }
    QString EligeCarpeta(const QString& a, const QString& b) override {
        return op_.EligeCarpeta(a, b);
    }
    QDate EligeFecha() override { return op_.EligeFecha(); }

private:
    OperadorGuion& op_;
    std::function<void()> antes_;
    bool unaVez_;
};

// Records the reports asked for.
struct ImpresorPrueba : ImpresorTestigo {
    QList<bool> pedidos;
    void ImprimeTestigo(qint64 codigo, bool etiquetas) override {
        (void)codigo;
        pedidos << etiquetas;
    }
};

// A fresh database with the suite's schema and the demo's configuration
// (sale class 1, offer class 2, suggested class 3, VAT 21, kilogram unit KG),
// the batch core with its state and a request as a front end builds it, a
// scripted operator, a silent banner and a fixed day: 10 March 2026.
class PruebaLote : public PruebaPorMotor {
protected:
    static inline const QDate kHoy = QDate(2026, 3, 10);

    void SetUp() override {
        PruebaPorMotor::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        esquema = std::make_unique<EsquemaPrueba>();
        ASSERT_TRUE(esquema->creaEsquema());
        esquema->configuracionDemo();
        ModGlobal::CargaConfiguracion(QString());
        ModGlobal::gUsuarioLogeado = QStringLiteral("OPERADOR");
        Reloj::fijaHoy(kHoy);
        fijaOperador(&op);
        repositorio = std::make_unique<RepositorioLoteSql>(db());
        lote = std::make_unique<LoteNovedades>(estadoLote, *repositorio, cartel,
                                               &ParametrosConfigurados);
        lote->fijaImpresor(&impresor);
        nuevoPedido();
        ASSERT_TRUE(carpeta.isValid());
    }

    void TearDown() override {
        lote.reset();
        repositorio.reset();
        fijaOperador(nullptr);
        Reloj::fijaHoy(QDate());
        Reloj::fijaAhora(QDateTime());
        esquema.reset();
        PruebaPorMotor::TearDown();
    }

    // A new batch, as a front end starts one: nothing loaded, the next
    // free code, today's date, no folder.
    void nuevoPedido() {
        lote->Reinicia();
        pedido = PedidoLote{};
        fijaCodigo(QString::number(lote->ProximoCodigo()));
        pedido.cabecera.fecha = Regional::fechaCorta(Reloj::hoy());
        pedido.ruta = QStringLiteral("...");
    }
    // The code as typed: read by the one rule the front ends read it with.
    void fijaCodigo(const QString& texto) {
        pedido.cabecera.textoCodigo = texto.trimmed();
        pedido.cabecera.codigo = ReglasLote::LeeCodigo(texto.trimmed());
    }
    // A list as confirmed against the database: code and name together.
    void eligeLista(const QString& lista, const QString& nombre) {
        pedido.cabecera.textoLista = lista.trimmed();
        pedido.cabecera.lista = ListaPrecios::Leida(lista, nombre);
    }
    // A list typed and never confirmed: its text, no name.
    void listaSinConfirmar(const QString& lista) {
        pedido.cabecera.textoLista = lista.trimmed();
        pedido.cabecera.lista.reset();
    }
    // A stored batch reloaded: the request then names its header and path,
    // as a front end shows them.
    ResultadoCarga recarga(qint64 codigo) {
        const ResultadoCarga r = lote->CargaLote(codigo);
        if (estadoLote.loteRecargado && estadoLote.cabecera &&
            estadoLote.cabecera->codigo == codigo) {
            pedido.cabecera = *estadoLote.cabecera;
            pedido.ruta = r.ruta;
        }
        return r;
    }
    // A generation of the request; what a front end does with its result:
    // a batch that went out leaves room for a new one, a code taken
    // meanwhile is replaced by the one the operator accepted.
    ResultadoGeneracion genera() {
        const ResultadoGeneracion r = lote->Genera(pedido);
        if (r.terminado) {
            nuevoPedido();
        } else if (r.otroCodigo) {
            fijaCodigo(r.codigo);
        }
        return r;
    }
    // A range as the manual loader opens it: no bounds, letter M, unmarked.
    void abreRango() {
        pedido.rango = RangoPedido{};
        pedido.rango.letra = QStringLiteral("M");
    }

    QString rutaCambios() const { return carpeta.path() + QStringLiteral("/CAMBIOS.TXT"); }
    QString rutaBalanza() const { return carpeta.path() + QStringLiteral("/BALANZA.TXT"); }

    // The loaded rows, as lists of cell texts.
    QList<QStringList> filas() const {
        QList<QStringList> r;
        for (int f = 1; f <= estadoLote.filas.Cantidad(); ++f) {
            QStringList celdas;
            for (int c = 0; c < FilaNovedad::Columnas; ++c) {
                celdas << estadoLote.filas.Texto(f, c);
            }
            r << celdas;
        }
        return r;
    }
    QString celda(int fila, int col) const { return estadoLote.filas.Texto(fila, col); }

    QStringList preguntas() const {
        QStringList r;
        for (const auto& p : op.preguntas()) {
            r << p.texto;
        }
        return r;
    }

    static QString fechaCorta(const QDate& d) { return Regional::fechaCorta(d); }

    std::unique_ptr<EsquemaPrueba> esquema;
    EstadoLote estadoLote;
    PedidoLote pedido;
    CartelSilencioso cartel;
    OperadorGuion op;
    ImpresorPrueba impresor;
    std::unique_ptr<RepositorioLoteSql> repositorio;
    std::unique_ptr<LoteNovedades> lote;
    QTemporaryDir carpeta;
};
