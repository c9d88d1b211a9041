#include "PruebaLote.h"
#include "generator/GeneradorLote.h"
#include "db/Recordset.h"
#include "demo/BaseDemo.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// A banner that ends the program's server session (as a server restart
// would) when the load shows its tenth row, and knows whether it is open.
class CartelQueCorta : public Dll_Display {
public:
    std::function<void()> alDecimo;
    bool abierto = false;
    int mostrados = 0;
    void CartelInicio(const QString&, bool) override { abierto = true; }
    void CartelMostrar(bool& cancelado, const std::optional<QString>&,
                       const std::optional<QString>&, const std::optional<QString>&) override {
        cancelado = false;
        if (++mostrados == 10 && alDecimo) {
            alDecimo();
        }
    }
    void CartelCerrar() override { abierto = false; }
    void Siempre_Visible(bool) override {}
};

// Fails the test when a question comes while the banner would cover it.
class OperadorVigilado : public OperadorGuion {
public:
    explicit OperadorVigilado(const CartelQueCorta& cartel) : cartel_(cartel) {}
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        EXPECT_FALSE(cartel_.abierto) << "pregunta bajo el cartel: " << texto.toStdString();
        return OperadorGuion::MsgBox(texto, estilo, titulo);
    }

private:
    const CartelQueCorta& cartel_;
};

// PostgreSQL: the program's backend is ended midway through a load of 5,000
// pending prices.
class EnlacePerdidoTest : public PruebaLote {
protected:
    void SetUp() override {
        PruebaLote::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (base().plataforma() != Plataforma::PostgreSql) {
            GTEST_SKIP() << "sólo un servidor pierde el enlace";
        }
        OpcionesMasivo o;
        o.filas = 5000;
        o.hoy = kHoy;
        BaseDemo::generaMasivo(esquema->conexion(), o);
        eligeLista(o.idLista, o.nombreLista);
        fijaOperador(&vigilado);
        cargador = std::make_unique<LoteNovedades>(estadoLote, *repositorio, corta,
                                                   &ParametrosConfigurados);
        cargador->fijaImpresor(&impresor);
        corta.alDecimo = [this] { terminaSesion(); };
    }
    void TearDown() override {
        cargador.reset();
        PruebaLote::TearDown();
    }

    // Ends the program's session from another connection.
    void terminaSesion() {
        Recordset rs;
        DB_Dll::instancia().AbrirRecordset(QStringLiteral("SELECT pg_backend_pid() AS P"), rs);
        const int pid = rs.Campo(QStringLiteral("P")).toInt();
        {
            QSqlDatabase otra = QSqlDatabase::addDatabase("QPSQL", "termina");
            otra.setHostName(base().servidor());
            otra.setPort(base().puerto());
            otra.setUserName(base().usuario());
            otra.setDatabaseName(base().nombre());
            ASSERT_TRUE(otra.open()) << otra.lastError().text().toStdString();
            QSqlQuery q(otra);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
            q = QSqlQuery();
            otra.close();
        }
        QSqlDatabase::removeDatabase("termina");
    }

    CartelQueCorta corta;
    OperadorVigilado vigilado{corta};
    std::unique_ptr<LoteNovedades> cargador;
};

} // namespace

TEST_P(EnlacePerdidoTest, CargaIncompletaSeMarcaYReintentarRecargaTodo) {
    // Leaving after the failure: the rows read stay, marked incomplete.
    vigilado.responde(Operador::Abortar);
    const ResultadoCarga r = cargador->CargaNovedades(pedido);
    ASSERT_EQ(vigilado.preguntas().size(), 1);
    EXPECT_EQ(vigilado.preguntas().first().estilo & 7, Operador::AbortarReintentarIgnorar);
    EXPECT_EQ(r.estado, ResultadoCarga::Estado::Abandonado);
    EXPECT_TRUE(r.incompleta);
    EXPECT_GE(r.total, 5000);
    EXPECT_GE(r.leidas, 10);
    EXPECT_LT(r.leidas, r.total / 2);
    ASSERT_TRUE(estadoLote.cargaIncompleta);
    EXPECT_EQ(estadoLote.cargaIncompleta->texto(),
              QStringLiteral("Carga incompleta: %1 filas cargadas; quedaron sin leer %2 de %3 "
                             "filas")
                  .arg(estadoLote.FilasCargadas())
                  .arg(r.total - r.leidas)
                  .arg(r.total));
    EXPECT_FALSE(corta.abierto);

    // Generar asks first; No writes nothing.
    pedido.ruta = rutaCambios();
    vigilado.responde(Operador::No);
    const ResultadoGeneracion g = cargador->Genera(pedido);
    EXPECT_EQ(g.estado, ResultadoGeneracion::Estado::Declinado);
    ASSERT_EQ(vigilado.preguntas().size(), 2);
    EXPECT_TRUE(vigilado.preguntas().last().texto.startsWith(estadoLote.cargaIncompleta->texto()))
        << vigilado.preguntas().last().texto.toStdString();
    EXPECT_TRUE(vigilado.preguntas().last().estilo & Operador::SegundoPorDefecto);
    EXPECT_FALSE(QFile::exists(rutaCambios()));

    // "Ignorar" on a lost link ends the load at once: one question, no loop.
    vigilado.limpia();
    corta.mostrados = 0;
    vigilado.responde(Operador::Ignorar);
    const ResultadoCarga ignorada = cargador->CargaNovedades(pedido);
    EXPECT_EQ(vigilado.preguntas().size(), 1);
    EXPECT_TRUE(ignorada.incompleta);
    EXPECT_TRUE(estadoLote.cargaIncompleta);

    // "Reintentar" connects again and loads everything from the start.
    vigilado.limpia();
    corta.mostrados = 0;
    vigilado.responde(Operador::Reintentar);
    const ResultadoCarga completa = cargador->CargaNovedades(pedido);
    EXPECT_EQ(vigilado.preguntas().size(), 1);
    EXPECT_EQ(completa.estado, ResultadoCarga::Estado::Cargado);
    EXPECT_FALSE(completa.incompleta);
    EXPECT_FALSE(estadoLote.cargaIncompleta);
    EXPECT_GE(estadoLote.FilasCargadas(), r.total);
    EXPECT_TRUE(DB_Dll::instancia().gCnn->abierta());
    // Nothing was ever generated.
    EXPECT_EQ(EsquemaPrueba().cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 0);
}

// Generated all the same, the batch records what its load missed, for its
// witness; the rows not read stay pending for the next batch.
TEST_P(EnlacePerdidoTest, UnLoteDeCargaIncompletaQuedaAnotado) {
    vigilado.responde(Operador::Abortar);
    const ResultadoCarga r = cargador->CargaNovedades(pedido);
    ASSERT_TRUE(r.incompleta);
    ASSERT_TRUE(DB_Dll::instancia().gCnn->abierta() || repositorio->Reconecta());
    const int filas = estadoLote.FilasCargadas();
    pedido.ruta = rutaCambios();
    vigilado.responde(Operador::Si).responde(Operador::No); // generate; no witness now
    const ResultadoGeneracion g = cargador->Genera(pedido);
    ASSERT_EQ(g.estado, ResultadoGeneracion::Estado::Generado)
        << vigilado.preguntas().last().texto.toStdString();
    EsquemaPrueba e;
    EXPECT_EQ(e.cuenta("SELECT COUNT(*) FROM MV_TARVELO_INCOMPLETAS WHERE Codigo = " + g.codigo +
                       " AND Leidas = " + QString::number(r.leidas) +
                       " AND Total = " + QString::number(r.total)),
              1);
    EXPECT_EQ(e.cuenta("SELECT COUNT(*) FROM MV_TARVELO"), filas);
}

// The server ends the program's session at the first batch row the
// generation writes (as a restart would): the box says the link was lost,
// Retry connects again and makes the batch; the new link waits as long as
// the configuration says, not the 5 seconds a reconnection is tried for.
TEST_P(EnlacePerdidoTest, GeneracionConEnlacePerdidoReintentarLaHace) {
    corta.alDecimo = nullptr;
    ASSERT_EQ(cargador->CargaNovedades(pedido).estado, ResultadoCarga::Estado::Cargado);
    const int filas = estadoLote.FilasCargadas();
    ASSERT_GT(filas, 0);
    // A sequence is no part of the transaction: only the first try is cut.
    base().ejecutaDirecto("CREATE SEQUENCE kx_cortes");
    base().ejecutaDirecto(
        "CREATE FUNCTION kx_corta() RETURNS trigger AS $$ BEGIN IF nextval('kx_cortes') = 1 "
        "THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$ "
        "LANGUAGE plpgsql");
    base().ejecutaDirecto("CREATE TRIGGER kx_corta BEFORE INSERT ON MV_TARVELO FOR EACH ROW "
                          "EXECUTE FUNCTION kx_corta()");
    DB_Dll::instancia().gCnn->CommandTimeout = 360;
    pedido.ruta = rutaCambios();
    vigilado.responde(Operador::Reintentar).responde(Operador::No); // retry; no witness
    const ResultadoGeneracion g = cargador->Genera(pedido);
    ASSERT_EQ(g.estado, ResultadoGeneracion::Estado::Generado)
        << vigilado.preguntas().first().texto.toStdString();
    ASSERT_GE(vigilado.preguntas().size(), 1);
    EXPECT_EQ(vigilado.preguntas().first().estilo & 7, Operador::AbortarReintentarIgnorar);
    EXPECT_TRUE(vigilado.preguntas().first().texto.contains(GeneradorLote::kEnlacePerdido))
        << vigilado.preguntas().first().texto.toStdString();
    EXPECT_EQ(EsquemaPrueba().cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = " + g.codigo),
              filas);
    EXPECT_EQ(g.filas, filas);
    EXPECT_EQ(DB_Dll::instancia().gCnn->CommandTimeout, 360);
}

INSTANTIATE_TEST_SUITE_P(Motores, EnlacePerdidoTest, valoresMotores(), nombreMotor);
