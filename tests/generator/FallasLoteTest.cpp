#include "ArchivosPrueba.h"
#include "PruebaLote.h"
#include "cli/OperadorLote.h"
#include "generator/CargadorNovedades.h"
#include "generator/GeneradorLote.h"
#include "schema/TablaLote.h"
#include "utility_library/Regional.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

namespace {

// Every line whole: the record's length and its single CR LF.
void lineasEnteras(const QByteArray& contenido, int largo, int cantidad) {
    EXPECT_EQ(contenido.count("\r\n"), cantidad);
    EXPECT_EQ(contenido.count('\n'), cantidad);
    EXPECT_EQ(contenido.count('\r'), cantidad);
    const QList<QByteArray> lineas = contenido.split('\n');
    ASSERT_EQ(lineas.size(), cantidad + 1);
    for (int i = 0; i < cantidad; ++i) {
        EXPECT_EQ(lineas[i].size(), largo + 1) << i;
    }
}

// Four pending prices of list 1, one article each, of type T1.
class FallasLoteTest : public PruebaLote {
protected:
    void SetUp() override {
        PruebaLote::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        esquema->lista("1", "LISTA UNO");
        esquema->tipo("T1", "LACTEOS");
        for (const QString cod : {"000101", "000102", "000103", "000104"}) {
            agregaPrecio(cod);
        }
        eligeLista("1", "LISTA UNO");
    }

    qint64 agregaPrecio(const QString& cod) {
        ArticuloPrueba a;
        a.idArticulo = cod;
        a.descripcion = "ARTICULO " + cod;
        a.tipo = "T1";
        a.rubro = "05";
        esquema->articulo(a);
        PrecioPrueba p;
        p.idLista = "1";
        p.idArticulo = cod;
        p.precios = {100, 80, 0};
        p.costo = 60;
        return ids[cod] = esquema->precio(p);
    }

    int cuenta(const QString& sql, const QVariantList& valores = {}) {
        return esquema->cuenta(sql, valores);
    }
    QString estado(const QString& cod) {
        return esquema->valor("SELECT ESTADO FROM V_MA_PRECIOS WHERE IdArticulo = ?", {cod})
            .toString()
            .trimmed();
    }
    // DDL on a connection of its own (PostgreSQL does not prepare it).
    void ddl(const QString& sql) { base().ejecutaDirecto(sql); }
    bool sqlite() const { return esquema->plataforma() == Plataforma::Sqlite; }

    QMap<QString, qint64> ids;
};

} // namespace

// Two workstations load the same list, then generate it under codes 77 and
// 78, each on its own connection: a price goes out in one batch only, and
// the later generation leaves out, and says so, what the other one sent.
TEST_P(FallasLoteTest, DosGeneracionesDeLaMismaListaNoMandanDosVecesUnPrecio) {
    fijaCodigo("77");
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    pedido.ruta = rutaCambios();

    // A price that turns pending after the first workstation loaded.
    agregaPrecio("000105");
    DB_Dll otraConexion;
    ASSERT_TRUE(base().abre(otraConexion));
    EstadoLote otra;
    RepositorioLoteSql otroRepositorio(otraConexion);
    LoteNovedades otroLote(otra, otroRepositorio, cartel, &ParametrosConfigurados);
    otroLote.Reinicia();
    PedidoLote otroPedido = pedido;
    otroPedido.cabecera.codigo = 78;
    otroPedido.cabecera.textoCodigo = "78";
    ASSERT_EQ(otroLote.CargaNovedades(otroPedido).filas, 5);
    QTemporaryDir otraCarpeta;
    otroPedido.ruta = otraCarpeta.path() + "/CAMBIOS.TXT";

    op.responde(Operador::No); // no witness
    const ResultadoGeneracion a = genera();
    ASSERT_EQ(a.estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(a.filas, 4);
    EXPECT_EQ(a.enviadasPorOtro, 0);
    op.limpia();
    op.responde(Operador::Aceptar).responde(Operador::No); // rows left out; no witness
    const ResultadoGeneracion b = otroLote.Genera(otroPedido);
    ASSERT_EQ(b.estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(b.codigo, "78");
    EXPECT_EQ(b.filas, 1);
    EXPECT_EQ(b.enviadasPorOtro, 4);
    EXPECT_TRUE(preguntas().contains(
        "Se dejaron fuera 4 filas porque otra generación ya las envió en el lote 77."))
        << preguntas().join("|").toStdString();

    // Every pending price in exactly one batch, and in its files only.
    for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(estado(it.key()), "1-M");
        EXPECT_EQ(
            cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE CodInterno = ?", {"000" + it.key()}), 1);
    }
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = 78 AND CodInterno = "
                     "'000000105'"),
              1);
    lineasEnteras(lee(rutaCambios()), 126, 4);
    lineasEnteras(lee(otraCarpeta.path() + "/CAMBIOS.TXT"), 126, 1);
    EXPECT_TRUE(lee(otraCarpeta.path() + "/CAMBIOS.TXT").startsWith("M000000105"));
}

// Two stations and the nightly run load list 1 before any of them generates;
// then each generates in turn. The pending prices go out once: a later batch
// leaves them out and says in which batch they went. The offers that start
// tomorrow or end today go out with every load, and a later batch says how
// many go out again and in which batches they already went; the nightly run
// says it on its error stream.
TEST_P(FallasLoteTest, EstacionesSuperpuestasDicenQueSeRepite) {
    const auto oferta = [&](const QString& cod, const QDate& desde, const QDate& hasta) {
        ArticuloPrueba a;
        a.idArticulo = cod;
        a.descripcion = "OFERTA " + cod;
        a.tipo = "T1";
        a.rubro = "05";
        esquema->articulo(a);
        PrecioPrueba p;
        p.idLista = "1";
        p.idArticulo = cod;
        p.estado = "1-M"; // sent before: only its offer brings it back
        p.fhOfertaDesde = desde;
        p.fhOfertaHasta = hasta;
        p.precios = {100, 80, 0};
        p.costo = 10;
        esquema->precio(p);
    };
    oferta("000201", kHoy.addDays(1), kHoy.addDays(8)); // starts tomorrow
    oferta("000202", kHoy.addDays(-7), kHoy);           // ends today

    struct Estacion {
        DB_Dll conexion;
        EstadoLote estado;
        std::unique_ptr<RepositorioLoteSql> repositorio;
        std::unique_ptr<LoteNovedades> lote;
        PedidoLote pedido;
        QTemporaryDir carpeta;
    };
    Estacion estaciones[3];
    const QStringList codigos = {"77", "78", "79"};
    for (int i = 0; i < 3; ++i) {
        Estacion& e = estaciones[i];
        ASSERT_TRUE(base().abre(e.conexion));
        e.repositorio = std::make_unique<RepositorioLoteSql>(e.conexion);
        e.lote = std::make_unique<LoteNovedades>(e.estado, *e.repositorio, cartel,
                                                 &ParametrosConfigurados);
        e.lote->Reinicia();
        e.pedido = pedido;
        e.pedido.cabecera.codigo = codigos[i].toLongLong();
        e.pedido.cabecera.textoCodigo = codigos[i];
        e.pedido.ruta = e.carpeta.path() + "/CAMBIOS.TXT";
        ASSERT_EQ(e.lote->CargaNovedades(e.pedido).filas, 6) << i;
    }

    // The first station: everything goes out, nothing to say.
    op.limpia();
    op.responde(Operador::No); // no witness
    const ResultadoGeneracion a = estaciones[0].lote->Genera(estaciones[0].pedido);
    ASSERT_EQ(a.estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(a.filas, 6);
    EXPECT_EQ(a.enviadasPorOtro + a.repetidas, 0);
    EXPECT_EQ(preguntas().size(), 1); // only the witness question

    // The second: the four pending prices left out, the two offers again.
    op.limpia();
    op.responde(Operador::Aceptar).responde(Operador::No); // what went out; no witness
    const ResultadoGeneracion b = estaciones[1].lote->Genera(estaciones[1].pedido);
    ASSERT_EQ(b.estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(b.filas, 2);
    EXPECT_EQ(b.enviadasPorOtro, 4);
    EXPECT_EQ(b.repetidas, 2);
    EXPECT_EQ(b.lotesDejadas, QList<qint64>({77}));
    EXPECT_EQ(b.lotesRepetidas, QList<qint64>({77}));
    EXPECT_TRUE(preguntas().contains(GeneradorLote::EnviadasPorOtro(4, {77}) + "\r\n" +
                                     GeneradorLote::Repetidas(2, {77})))
        << preguntas().join("|").toStdString();
    EXPECT_TRUE(GeneradorLote::EnviadasPorOtro(4, {77}).startsWith(
        "Se dejaron fuera 4 filas porque otra generación ya las envió en el lote 77."));

    // The nightly run, unattended: the same on its error stream, with both
    // batches that sent the offers before it.
    QString errores;
    QTextStream err(&errores);
    OperadorLote nocturno(err);
    fijaOperador(&nocturno);
    const ResultadoGeneracion c = estaciones[2].lote->Genera(estaciones[2].pedido);
    fijaOperador(&op);
    err.flush();
    ASSERT_EQ(c.estado, ResultadoGeneracion::Estado::Generado) << errores.toStdString();
    EXPECT_EQ(c.enviadasPorOtro, 4);
    EXPECT_EQ(c.repetidas, 2);
    EXPECT_EQ(c.lotesRepetidas, QList<qint64>({77, 78}));
    EXPECT_TRUE(errores.contains("Se dejaron fuera 4 filas porque otra generación ya las envió en "
                                 "el lote 77. Van de nuevo 2 filas que otra generación ya envió "
                                 "en los lotes 77 y 78 después de esta carga"))
        << errores.toStdString();

    // Each pending price once; each offer in every batch.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE CodInterno = '000000101'"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE CodInterno = '000000201'"), 3);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE CodInterno = '000000202'"), 3);

    // A load made after those batches is told nothing: they came before it.
    esquema->ejecuta("UPDATE V_MA_PRECIOS SET ESTADO = '0-M' WHERE IdArticulo = '000101'");
    nuevoPedido();
    eligeLista("1", "LISTA UNO");
    ASSERT_GT(lote->CargaNovedades(pedido).filas, 0);
    pedido.ruta = rutaCambios();
    op.limpia();
    op.responde(Operador::No);
    const ResultadoGeneracion d = genera();
    ASSERT_EQ(d.estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(d.enviadasPorOtro + d.repetidas, 0);
}

// A sales list whose NOMBRE is NULL: the batch stores its name as empty
// text, as the suite reads a null name, never as NULL.
TEST_P(FallasLoteTest, ListaSinNombreSeGrabaComoTextoVacio) {
    esquema->ejecuta("UPDATE V_MA_PRECIOSCAB SET NOMBRE = NULL");
    const LoteNovedades::ListaElegida elegida = lote->ConfirmaLista("1");
    ASSERT_EQ(elegida.eleccion, LoteNovedades::EleccionLista::Elegida);
    pedido.cabecera.lista = elegida.lista;
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    pedido.ruta = rutaCambios();
    op.responde(Operador::No); // no witness
    ASSERT_EQ(genera().estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Nombre IS NULL"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Nombre = ''"), 4);
}

// Another generation holds the numbering of batches: after a couple of
// seconds the banner says what this one waits for, and its cancel (Esc in
// the window) stops the wait at once, with nothing written.
TEST_P(FallasLoteTest, UnaEsperaLargaSeDiceYSePuedeDejar) {
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    pedido.ruta = rutaCambios();
    const QString codigo = pedido.cabecera.textoCodigo;
    DB_Dll otra;
    ASSERT_TRUE(base().abre(otra));
    RepositorioLoteSql otroRepositorio(otra);
    otroRepositorio.IniciaGeneracion();
    db().gCnn->CommandTimeout = 60;
    QString titulo;
    QStringList lineas;
    cartel.alMostrar([&](int llamada) {
        if (llamada == 1) {
            titulo = cartel.titulo();
            lineas = cartel.lineas();
            cartel.pulsaCancelar();
        }
    });
    op.limpia();
    QElapsedTimer reloj;
    reloj.start();
    const ResultadoGeneracion g = lote->Genera(pedido);
    const qint64 ms = reloj.elapsed();
    otroRepositorio.DescartaGeneracion();
    cartel.alMostrar(nullptr);
    EXPECT_EQ(g.estado, ResultadoGeneracion::Estado::Abandonado);
    EXPECT_GE(ms, 2000);
    EXPECT_LT(ms, 20000);
    EXPECT_EQ(titulo, "Esperando");
    ASSERT_EQ(lineas.size(), 3);
    // SQLite: the start of a write waits for any writer.
    EXPECT_EQ(lineas[0], sqlite() ? QString::fromUtf8(
                                        "Esperando a otra estación que está escribiendo en la "
                                        "base de datos (otra generación de lotes, o precios de "
                                        "este lote)")
                                  : QString::fromUtf8("Esperando a otra generación de lotes (de "
                                                      "esta u otra estación), que tiene tomada "
                                                      "la numeración de lotes"));
    EXPECT_TRUE(lineas[1].endsWith(" de 60 segundos")) << lineas[1].toStdString();
    EXPECT_FALSE(cartel.visible());
    EXPECT_EQ(preguntas(), QStringList({GeneradorLote::kNoGenerado.arg(codigo)}));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE ESTADO = '1-M'"), 0);
    EXPECT_FALSE(QFile::exists(rutaCambios()));
    EXPECT_EQ(db().gCnn->nivelTransaccion(), 0);
}

// Another station holds a price row of the list while the generation would
// write it (PostgreSQL: the row locked; SQLite: the database's write lock
// held by the transaction that changed it). After a couple of seconds the
// banner says what the generation waits for; Esc stops it with nothing
// written and the operator told, and a lock let go while the banner shows
// lets the generation go on and write the whole batch.
TEST_P(FallasLoteTest, UnaEsperaPorPreciosTomadosSeDiceYSePuedeDejar) {
    struct Caso {
        const char* nombre;
        bool dejaDeEsperar; // Esc on the banner; otherwise the lock is let go
    };
    // One load: abandoned first, then generated.
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    pedido.ruta = rutaCambios();
    const QString codigo = pedido.cabecera.textoCodigo;
    for (const Caso caso : {Caso{"esc", true}, Caso{"liberado", false}}) {
        SCOPED_TRACE(caso.nombre);
        DB_Dll otra;
        ASSERT_TRUE(base().abre(otra));
        otra.gCnn->BeginTransEscritura();
        otra.gCnn->Execute(
            QStringLiteral("UPDATE V_MA_PRECIOS SET ESTADO = ESTADO WHERE ID = %1").arg(ids["000103"]));
        db().gCnn->CommandTimeout = 60;
        QString titulo;
        QStringList lineas;
        cartel.alMostrar([&](int llamada) {
            if (llamada == 1) {
                titulo = cartel.titulo();
                lineas = cartel.lineas();
                if (caso.dejaDeEsperar) {
                    cartel.pulsaCancelar();
                } else {
                    otra.gCnn->RollbackTrans();
                }
            }
        });
        op.limpia();
        if (!caso.dejaDeEsperar) {
            op.responde(Operador::No); // no witness
        }
        QElapsedTimer reloj;
        reloj.start();
        const ResultadoGeneracion g = lote->Genera(pedido);
        const qint64 ms = reloj.elapsed();
        cartel.alMostrar(nullptr);
        if (otra.gCnn->nivelTransaccion() > 0) {
            otra.gCnn->RollbackTrans();
        }
        BaseDePrueba::cierra(otra);
        EXPECT_GE(ms, 2000);
        EXPECT_LT(ms, 20000);
        EXPECT_EQ(titulo, "Esperando");
        ASSERT_EQ(lineas.size(), 3);
        // SQLite: the writer's lock on the whole database, which names both.
        EXPECT_EQ(lineas[0], sqlite() ? QString::fromUtf8(
                                            "Esperando a otra estación que está escribiendo en la "
                                            "base de datos (otra generación de lotes, o precios "
                                            "de este lote)")
                                      : QString::fromUtf8("Esperando a otra estación o generación "
                                                          "que tiene tomados precios de este lote"));
        EXPECT_TRUE(lineas[1].endsWith(" de 60 segundos")) << lineas[1].toStdString();
        EXPECT_EQ(lineas[2], "Esc deja de esperar sin grabar nada");
        EXPECT_FALSE(cartel.visible());
        EXPECT_EQ(db().gCnn->nivelTransaccion(), 0);
        if (caso.dejaDeEsperar) {
            EXPECT_EQ(g.estado, ResultadoGeneracion::Estado::Abandonado);
            EXPECT_EQ(preguntas(), QStringList({GeneradorLote::kNoGenerado.arg(codigo)}));
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 0);
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE ESTADO = '1-M'"), 0);
            EXPECT_FALSE(QFile::exists(rutaCambios()));
        } else {
            EXPECT_EQ(g.estado, ResultadoGeneracion::Estado::Generado);
            EXPECT_EQ(g.filas, 4);
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 4);
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE ESTADO = '1-M'"), 4);
            EXPECT_TRUE(QFile::exists(rutaCambios()));
        }
    }
}

// A reconnection is tried for 5 seconds; the new link then waits for other
// connections' locks as long as the configuration says.
TEST_P(FallasLoteTest, UnaReconexionDejaElTiempoDeEsperaConfigurado) {
    db().gCnn->CommandTimeout = 360;
    ASSERT_TRUE(repositorio->Reconecta());
    EXPECT_EQ(db().gCnn->CommandTimeout, 360);
    EXPECT_EQ(lote->CargaNovedades(pedido).filas, 4);
}

// A block of rows writes what the same rows write one by one: a price row
// named twice is marked by the first and both rows go in, a price sent
// meanwhile leaves its row out, rows that mark nothing or mark whatever the
// state go in, and the rows keep their order. A block with a row that fails
// writes nothing and leaves the generation usable. An engine that takes no
// blocks refuses them without writing.
TEST_P(FallasLoteTest, UnBloqueGrabaLoMismoQueFilaPorFila) {
    const QString fecha = Regional::fechaCorta(kHoy);
    const auto fila = [&](const QString& cod) {
        FilaAGrabar f;
        f.fecha = fecha;
        f.valores = QStringList(TablaLote::ColumnasGrabadas().size(), QString());
        f.valores[TablaLote::Grabada::IdLista] = "1";
        f.valores[TablaLote::Grabada::Fecha] = fecha;
        f.valores[TablaLote::Grabada::CodInterno] = "000" + cod;
        f.valores[TablaLote::Grabada::Precio] = "000100000";
        return f;
    };
    const auto marca = [&](const QString& cod, const QString& estado) {
        return std::optional<PrecioAMarcar>(PrecioAMarcar{ids[cod], estado});
    };
    const QString cargado = estado("000101");
    ASSERT_FALSE(cargado.isEmpty());
    // Row by row, as the generation sends them: the second row of 000101
    // marks nothing, its price row already marked by the first.
    const std::vector<FilaDeBloque> filas = {
        {fila("000101"), marca("000101", cargado)},
        {fila("000101"), marca("000101", cargado)},
        {fila("000102"), marca("000102", "9-X")}, // sent by another meanwhile
        {fila("000103"), std::nullopt},
        {fila("000104"), marca("000104", QString())},
    };
    const std::vector<bool> esperadas = {true, true, false, true, true};
    const auto tabla = [&] {
        QStringList r;
        for (const QString cod : {"000101", "000102", "000103", "000104"}) {
            r << cod + "=" + estado(cod);
        }
        for (const QVariant& v :
             esquema->valores("SELECT CodInterno FROM MV_TARVELO ORDER BY ID")) {
            r << v.toString().trimmed();
        }
        return r;
    };
    const QStringList antes = tabla();

    repositorio->IniciaGeneracion();
    std::vector<bool> unaPorUna;
    for (size_t i = 0; i < filas.size(); ++i) {
        unaPorUna.push_back(
            repositorio->GrabaFila(9, filas[i].fila, i == 1 ? std::nullopt : filas[i].marca));
    }
    repositorio->ConfirmaGeneracion();
    EXPECT_EQ(unaPorUna, esperadas);
    const QStringList porFila = tabla();
    EXPECT_EQ(porFila.mid(4), QStringList({"000000101", "000000101", "000000103", "000000104"}));

    // Back to the state at load.
    esquema->ejecuta("DELETE FROM MV_TARVELO");
    esquema->ejecuta("UPDATE V_MA_PRECIOS SET ESTADO = ?", {cargado});
    ASSERT_EQ(tabla(), antes);
    // The insert of one row fails, as a constraint of the table would.
    base().fallaAlInsertar("falla_bloque", "MV_TARVELO", "NEW.CodInterno = '000000999'");

    repositorio->IniciaGeneracion();
    std::vector<bool> grabadas;
    if (!repositorio->GrabaEnBloques()) {
        EXPECT_FALSE(repositorio->GrabaBloque(9, filas, grabadas));
        EXPECT_TRUE(grabadas.empty());
        repositorio->ConfirmaGeneracion();
        base().quitaFalla("falla_bloque", "MV_TARVELO");
        EXPECT_EQ(tabla(), antes);
        return;
    }
    // A row the table refuses fails the block: nothing of it stays (no mark,
    // no row), and the generation goes on.
    std::vector<FilaDeBloque> conFalla = filas;
    conFalla[3].fila.valores[TablaLote::Grabada::CodInterno] = "000000999";
    EXPECT_FALSE(repositorio->GrabaBloque(9, conFalla, grabadas));
    EXPECT_TRUE(grabadas.empty());
    ASSERT_TRUE(repositorio->GrabaBloque(9, filas, grabadas));
    repositorio->ConfirmaGeneracion();
    base().quitaFalla("falla_bloque", "MV_TARVELO");
    EXPECT_EQ(grabadas, esperadas);
    EXPECT_EQ(tabla(), porFila);
}

// Control characters in a description or a type's name become blanks: every
// record keeps its length and its single CR LF, and the batch table holds
// the blanks too.
TEST_P(FallasLoteTest, CaracteresDeControlSonBlancos) {
    // PostgreSQL text cannot hold a NUL at all.
    const QString descripcion = sqlite() ? QString("QUESO\r\nCREMOSO\tX") + QChar(0) + "Y\x01Z"
                                         : QString("QUESO\r\nCREMOSO\tX\x07Y\x01Z");
    esquema->ejecuta("UPDATE V_MA_ARTICULOS SET Descripcion = ? WHERE IdArticulo = '000102'",
                     {descripcion});
    esquema->ejecuta("UPDATE V_TA_TIPOARTICULO SET DESCRIPCION = ? WHERE IdTipo = 'T1'",
                     {QString("LAC\nTEOS\r")});
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    pedido.ruta = rutaCambios();
    op.responde(Operador::No); // no witness
    ASSERT_EQ(genera().estado, ResultadoGeneracion::Estado::Generado);

    lineasEnteras(lee(rutaCambios()), 126, 4);
    lineasEnteras(lee(rutaBalanza()), 81, 4);
    const QString limpia = "QUESO  CREMOSO X Y Z";
    EXPECT_TRUE(lee(rutaCambios()).contains(limpia.toLatin1() + QByteArray(10, ' ') + "LAC TEOS"))
        << lee(rutaCambios()).toStdString();
    EXPECT_EQ(esquema->valor("SELECT Descripcion FROM MV_TARVELO WHERE CodInterno = '000000102'")
                  .toString(),
              limpia + QString(10, ' '));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Marca = 'LAC TEOS'"), 4);
}

// A link at either file name is replaced, never followed; a generation that
// cannot write its files (a full disk) records nothing, leaves the previous
// files as they were and no half file, and says why in the system's words.
TEST_P(FallasLoteTest, EnlacesYDiscoLleno) {
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "links and a small file system are Linux-only here";
#else
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    QTemporaryDir afuera;
    escribe(afuera.path() + "/importante.txt", "no tocar");
    ASSERT_TRUE(QFile::link(afuera.path() + "/importante.txt", rutaCambios()));
    ASSERT_TRUE(QFile::link(afuera.path() + "/nuevo.txt", rutaBalanza()));
    pedido.ruta = rutaCambios();
    op.responde(Operador::No); // no witness
    ASSERT_EQ(genera().estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(lee(afuera.path() + "/importante.txt"), "no tocar");
    EXPECT_FALSE(QFile::exists(afuera.path() + "/nuevo.txt"));
    EXPECT_FALSE(QFileInfo(rutaCambios()).isSymLink());
    EXPECT_FALSE(QFileInfo(rutaBalanza()).isSymLink());
    lineasEnteras(lee(rutaCambios()), 126, 4);
    lineasEnteras(lee(rutaBalanza()), 81, 4);

    // A folder on a small file system that is full.
    const QString lleno = carpeta.path() + "/lleno";
    ASSERT_TRUE(QDir().mkpath(lleno));
    if (::mount("tarvelo", lleno.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    }
    struct Desmonta {
        QString ruta;
        ~Desmonta() { ::umount2(ruta.toLocal8Bit().constData(), MNT_DETACH); }
    } desmonta{lleno};
    escribe(lleno + "/CAMBIOS.TXT", "anterior\r\n");
    escribe(lleno + "/BALANZA.TXT", "balanza anterior\r\n");
    {
        QFile relleno(lleno + "/relleno");
        ASSERT_TRUE(relleno.open(QIODevice::WriteOnly));
        const QByteArray bloque(4096, 'x');
        while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
        }
    }
    esquema->ejecuta("UPDATE V_MA_PRECIOS SET ESTADO = '0-M'");
    esquema->ejecuta("DELETE FROM MV_TARVELO");
    eligeLista("1", "LISTA UNO");
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    pedido.ruta = lleno + "/CAMBIOS.TXT";
    op.limpia();
    // Asked once the transaction is rolled back: nobody waits on it meanwhile.
    int nivelAlPreguntar = -1;
    OperadorAlPreguntar mira(op, [&] { nivelAlPreguntar = db().gCnn->nivelTransaccion(); });
    fijaOperador(&mira);
    op.responde(Operador::Abortar);
    EXPECT_EQ(genera().estado, ResultadoGeneracion::Estado::Abandonado);
    fijaOperador(&op);
    EXPECT_EQ(nivelAlPreguntar, 0);
    ASSERT_EQ(op.preguntas().size(), 2);
    const QString mensaje = op.preguntas()[0].texto;
    EXPECT_TRUE(mensaje.contains("no queda espacio en el disco")) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains(QDir::toNativeSeparators(lleno + "/CAMBIOS.TXT")))
        << mensaje.toStdString();
    EXPECT_EQ(op.preguntas()[1].texto, GeneradorLote::kNoGenerado.arg(pedido.cabecera.textoCodigo));
    EXPECT_EQ(lee(lleno + "/CAMBIOS.TXT"), "anterior\r\n");
    EXPECT_EQ(lee(lleno + "/BALANZA.TXT"), "balanza anterior\r\n");
    EXPECT_EQ(QDir(lleno).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE ESTADO = '1-M'"), 0);
    EXPECT_EQ(db().gCnn->nivelTransaccion(), 0);

    // Room again: the same grid generates whole.
    ASSERT_TRUE(QFile::remove(lleno + "/relleno"));
    op.limpia();
    op.responde(Operador::No); // no witness
    ASSERT_EQ(genera().estado, ResultadoGeneracion::Estado::Generado);
    lineasEnteras(lee(lleno + "/CAMBIOS.TXT"), 126, 4);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 4);

    // A read-only folder is found before anything is recorded, and said in
    // Spanish with the file the operator chose (not a temporary name).
    const QString soloLectura = carpeta.path() + "/solo-lectura";
    ASSERT_TRUE(QDir().mkpath(soloLectura));
    ASSERT_EQ(
        ::mount("tarvelo", soloLectura.toLocal8Bit().constData(), "tmpfs", MS_RDONLY, "size=64k"),
        0);
    Desmonta desmontaSoloLectura{soloLectura};
    esquema->ejecuta("UPDATE V_MA_PRECIOS SET ESTADO = '0-M'");
    eligeLista("1", "LISTA UNO");
    fijaCodigo("90");
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    pedido.ruta = soloLectura + "/CAMBIOS.TXT";
    op.limpia();
    nivelAlPreguntar = -1;
    fijaOperador(&mira);
    op.responde(Operador::Abortar);
    EXPECT_EQ(genera().estado, ResultadoGeneracion::Estado::Abandonado);
    fijaOperador(&op);
    EXPECT_EQ(nivelAlPreguntar, 0);
    ASSERT_GE(op.preguntas().size(), 1);
    EXPECT_TRUE(op.preguntas()[0].texto.endsWith(
        "No se pudo crear el archivo " + QDir::toNativeSeparators(soloLectura + "/CAMBIOS.TXT") +
        ": la unidad es de sólo lectura"))
        << op.preguntas()[0].texto.toStdString();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = 90"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE ESTADO = '1-M'"), 0);
#endif
}

// An amount that is no number leaves its row pending, and a price row the
// source gives twice is loaded once; one warning at the end names both.
TEST_P(FallasLoteTest, ImporteIlegibleYFilaRepetidaQuedanFuera) {
    const QString columnas =
        "p.ID, p.IDLISTA, c.TIPOLISTA, c.NOMBRE, p.ESTADO, p.CAMBIOCODBARRA, p.FHOFERTADESDE, "
        "p.FHOFERTAHASTA, p.SUSPENDIDO, CASE WHEN p.IdArticulo = '000102' THEN '1.2.3' ELSE "
        "CAST(p.precio1 AS VARCHAR(30)) END AS precio1, p.precio2, p.precio3, p.precio4, "
        "p.precio5, p.precio6, p.precio7, p.precio8, p.COSTO, p.IdArticulo, a.Descripcion AS "
        "Descripcionarticulo, a.Tipo, a.Rubro, a.IdFamilia AS IDFAMILIA FROM V_MA_PRECIOS p "
        "INNER JOIN V_MA_PRECIOSCAB c ON c.IDLISTA = p.IDLISTA LEFT JOIN V_MA_ARTICULOS a ON "
        "a.IdArticulo = p.IdArticulo";
    ddl("DROP VIEW VT_MA_PRECIOS_ARTICULOS");
    ddl("CREATE VIEW VT_MA_PRECIOS_ARTICULOS AS SELECT " + columnas + " UNION ALL SELECT " +
        columnas + " WHERE p.IdArticulo = '000103'");

    const ResultadoCarga r = lote->CargaNovedades(pedido);
    EXPECT_EQ(r.estado, ResultadoCarga::Estado::Cargado);
    QStringList codigos;
    for (const QStringList& f : filas()) {
        codigos << f[FilaNovedad::CodInterno];
    }
    EXPECT_EQ(codigos, QStringList({"000000101", "000000103", "000000104"}));
    EXPECT_EQ(
        preguntas(),
        QStringList({CargadorNovedades::FilasNoCargadas(2) + "\r\n" +
                     QString("Id %1, artículo 000102: el importe \"1.2.3\" no es un número")
                         .arg(ids["000102"]) +
                     "\r\n" +
                     QString("Id %1, artículo 000103: repetida en el origen").arg(ids["000103"])}));

    pedido.ruta = rutaCambios();
    op.limpia();
    op.responde(Operador::No); // no witness
    ASSERT_EQ(genera().estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 3);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE CodInterno = '000000103'"), 1);
    EXPECT_EQ(estado("000102"), "0-M");
    EXPECT_FALSE(lee(rutaCambios()).contains("000123000"));
    lineasEnteras(lee(rutaCambios()), 126, 3);
}

// Every lookup of the batch compares codes as SQL Server does: without
// regard to case or trailing blanks.
TEST_P(FallasLoteTest, LasBusquedasIgnoranMayusculasYBlancosFinales) {
    esquema->lista("A3", "LISTA A3");
    esquema->tipo("A", "TIPO A");
    esquema->articulo({.idArticulo = "AB12",
                       .descripcion = "ARTICULO AB12",
                       .codigoBarra = "7790000000012",
                       .idUnidad = "KG",
                       .pesable = true});
    esquema->precio({.idLista = "A3", .idArticulo = "AB12", .precios = {10}});
    esquema->filaLote({.codigo = 5,
                       .idLista = "A3",
                       .fecha = kHoy.addDays(-1),
                       .codInterno = "000000777",
                       .precio = "001250500"});
    struct Caso {
        QString tipo, articulo, lista, codInterno;
    };
    const Caso casos[] = {
        {"A", "AB12", "A3", "000000777"},
        {"a", "ab12", "a3", "000000777"},
        {"a   ", "Ab12     ", "a3  ", "000000777   "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.articulo.toStdString());
        EXPECT_EQ(repositorio->DescripcionTipo(c.tipo), "TIPO A");
        const std::optional<ArticuloLote> a = repositorio->DatosArticulo(c.articulo);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->codigoBarra.trimmed(), "7790000000012");
        ArticulosBalanza::Articulo balanza;
        EXPECT_TRUE(repositorio->Busca(c.articulo, balanza));
        EXPECT_TRUE(balanza.pesable);
        // Asked together, the same answers, and a key that is no article
        // still is none.
        repositorio->Anticipa({c.articulo, "NOEXISTE", c.articulo});
        balanza = {};
        EXPECT_TRUE(repositorio->Busca(c.articulo, balanza));
        EXPECT_TRUE(balanza.pesable);
        EXPECT_FALSE(repositorio->Busca("NOEXISTE", balanza));
        EXPECT_EQ(repositorio->UltimoPrecioTransmitido(c.lista, c.codInterno),
                  std::optional<QString>("001250500"));
        EXPECT_EQ(repositorio->Pendientes(c.lista, kHoy, kHoy.addDays(1))->total(), 1);
    }
    // The type is compared trimmed on both sides: a code stored with a
    // leading blank is found, in any letter case.
    esquema->tipo(" 7", "TIPO SIETE");
    esquema->tipo("  b ", "TIPO BE");
    for (const auto& [tipo, descripcion] : {std::pair<QString, QString>{"7", "TIPO SIETE"},
                                            {" 7  ", "TIPO SIETE"},
                                            {"B", "TIPO BE"},
                                            {"b", "TIPO BE"},
                                            {"8", ""}}) {
        SCOPED_TRACE(tipo.toStdString());
        EXPECT_EQ(repositorio->DescripcionTipo(tipo).trimmed(), descripcion);
    }
    // And through the loader: a type written in lower case finds its name.
    esquema->ejecuta("UPDATE V_MA_ARTICULOS SET Tipo = 't1  ' WHERE IdArticulo = '000101'");
    lote->CargaNovedades(pedido);
    EXPECT_EQ(celda(1, FilaNovedad::Marca).trimmed(), "LACTEOS");
}

// The last price sent is the one of the latest batch date, the last row of
// that date; rows without a date never count.
TEST_P(FallasLoteTest, UltimoPrecioTransmitido) {
    const struct {
        const char* codInterno;
        int diasAtras; // -1: no date
        const char* precio;
    } filasLote[] = {
        {"000000001", 3, "000000100"},  {"000000001", 1, "000000200"},
        {"000000001", 1, "000000300"},  {"000000001", -1, "000000400"},
        {"000000002", -1, "000000500"}, {"000000003", 2, "000000600"},
    };
    for (const auto& f : filasLote) {
        esquema->filaLote({.codigo = 5,
                           .idLista = "1",
                           .fecha = f.diasAtras < 0 ? QDate() : kHoy.addDays(-f.diasAtras),
                           .codInterno = f.codInterno,
                           .precio = f.precio});
    }
    EXPECT_EQ(repositorio->UltimoPrecioTransmitido("1", "000000001"),
              std::optional<QString>("000000300"));
    EXPECT_EQ(repositorio->UltimoPrecioTransmitido("1", "000000002"), std::nullopt);
    EXPECT_EQ(repositorio->UltimoPrecioTransmitido("1", "000000003"),
              std::optional<QString>("000000600"));
    EXPECT_EQ(repositorio->UltimoPrecioTransmitido("2", "000000003"), std::nullopt);
    // A price stored as null was still sent: as nothing.
    esquema->filaLote(
        {.codigo = 5, .idLista = "1", .fecha = kHoy, .codInterno = "000000004", .precio = "1"});
    esquema->ejecuta("UPDATE MV_TARVELO SET Precio = NULL WHERE CodInterno = '000000004'");
    EXPECT_EQ(repositorio->UltimoPrecioTransmitido("1", "000000004"), std::optional<QString>(""));
    // Many codes asked at once answer as each one alone, by the code trimmed.
    const QHash<QString, QString> esperados = {
        {"000000001", "000000300"}, {"000000003", "000000600"}, {"000000004", ""}};
    EXPECT_EQ(repositorio->UltimosPreciosTransmitidos(
                  "1", {"000000001", "000000002", "000000003  ", "000000004", "000000009"}),
              esperados);
}

// Codes asked many at once (as one array where the engine takes one) may
// hold any character: quotes, backslashes, commas, braces, blanks and the
// word NULL are codes like any other, and each is answered as when asked
// alone.
TEST_P(FallasLoteTest, CodigosConSignosSeBuscanJuntos) {
    const QStringList raros = {"A\"B", "C\\D", "E,F", "{G}", "H I", "NULL", "J'K", ""};
    for (int i = 0; i < raros.size(); ++i) {
        if (raros[i].isEmpty()) {
            continue;
        }
        esquema->articulo({.idArticulo = raros[i],
                           .descripcion = "RARO",
                           .codigoBarra = "7790000000012",
                           .idUnidad = "KG",
                           .pesable = true});
        esquema->filaLote({.codigo = 5,
                           .idLista = "1",
                           .fecha = kHoy.addDays(-1),
                           .codInterno = raros[i],
                           .precio = QString("00000%1").arg(i)});
    }
    repositorio->Anticipa(raros + QStringList{"NOEXISTE"});
    for (const QString& r : raros) {
        SCOPED_TRACE(r.toStdString());
        ArticulosBalanza::Articulo balanza;
        EXPECT_EQ(repositorio->Busca(r, balanza), !r.isEmpty());
        EXPECT_EQ(balanza.pesable, !r.isEmpty());
    }
    ArticulosBalanza::Articulo balanza;
    EXPECT_FALSE(repositorio->Busca("NOEXISTE", balanza));
    QHash<QString, QString> esperados;
    for (int i = 0; i < raros.size(); ++i) {
        if (!raros[i].isEmpty()) {
            esperados.insert(raros[i], QString("00000%1").arg(i));
        }
    }
    EXPECT_EQ(repositorio->UltimosPreciosTransmitidos("1", raros), esperados);
}

// Blocks one after another, a row written alone between them and a block
// that fails among them: only the failing block is undone, and everything
// else stays in its order, as written one by one.
TEST_P(FallasLoteTest, BloquesSeguidosDeshacenSoloElQueFalla) {
    const QString fecha = Regional::fechaCorta(kHoy);
    const auto fila = [&](const QString& cod) {
        FilaAGrabar f;
        f.fecha = fecha;
        f.valores = QStringList(TablaLote::ColumnasGrabadas().size(), QString());
        f.valores[TablaLote::Grabada::IdLista] = "1";
        f.valores[TablaLote::Grabada::Fecha] = fecha;
        f.valores[TablaLote::Grabada::CodInterno] = "000" + cod;
        f.valores[TablaLote::Grabada::Precio] = "000100000";
        return f;
    };
    const auto bloque = [&](const QString& a, const QString& b) {
        return std::vector<FilaDeBloque>{{fila(a), std::nullopt}, {fila(b), std::nullopt}};
    };
    base().fallaAlInsertar("falla_bloque", "MV_TARVELO", "NEW.CodInterno = '000000999'");
    repositorio->IniciaGeneracion();
    if (!repositorio->GrabaEnBloques()) {
        repositorio->DescartaGeneracion();
        base().quitaFalla("falla_bloque", "MV_TARVELO");
        GTEST_SKIP() << "el motor no graba en bloques";
    }
    std::vector<bool> g;
    EXPECT_TRUE(repositorio->GrabaBloque(9, bloque("000001", "000002"), g));
    EXPECT_TRUE(repositorio->GrabaFila(9, fila("000003"), std::nullopt));
    EXPECT_TRUE(repositorio->GrabaBloque(9, bloque("000004", "000005"), g));
    EXPECT_FALSE(repositorio->GrabaBloque(9, bloque("000006", "000999"), g));
    EXPECT_TRUE(repositorio->GrabaFila(9, fila("000006"), std::nullopt));
    EXPECT_THROW(repositorio->GrabaFila(9, fila("000999"), std::nullopt), FalloKX);
    EXPECT_TRUE(repositorio->GrabaBloque(9, bloque("000007", "000008"), g));
    EXPECT_FALSE(repositorio->GrabaBloque(9, bloque("000999", "000009"), g));
    EXPECT_TRUE(repositorio->GrabaBloque(9, bloque("000009", "000010"), g));
    repositorio->ConfirmaGeneracion();
    base().quitaFalla("falla_bloque", "MV_TARVELO");
    QStringList codigos;
    for (const QVariant& v :
         esquema->valores("SELECT CodInterno FROM MV_TARVELO WHERE Codigo = 9 ORDER BY ID")) {
        codigos << v.toString().trimmed();
    }
    EXPECT_EQ(codigos, QStringList({"000000001", "000000002", "000000003", "000000004",
                                    "000000005", "000000006", "000000007", "000000008",
                                    "000000009", "000000010"}));
}

// Offer dates stored with a (midnight) time part are days like any other.
TEST_P(FallasLoteTest, FechasDeOfertaConHora) {
    const QString manana = kHoy.addDays(1).toString(Qt::ISODate);
    const QString hoy = kHoy.toString(Qt::ISODate);
    const QString luego = kHoy.addDays(9).toString(Qt::ISODate);
    const QString antes = kHoy.addDays(-9).toString(Qt::ISODate);
    // Already sent: only their offer dates can bring them back.
    esquema->ejecuta("UPDATE V_MA_PRECIOS SET ESTADO = '1-M'");
    const auto oferta = [&](const QString& cod, const QString& desde, const QString& hasta) {
        esquema->ejecuta(
            "UPDATE V_MA_PRECIOS SET FHOFERTADESDE = ?, FHOFERTAHASTA = ? WHERE IdArticulo = ?",
            {desde, hasta, cod});
    };
    oferta("000101", manana + " 00:00:00", luego + " 00:00:00"); // starts tomorrow
    oferta("000102", antes + " 00:00:00", hoy + " 00:00:00");    // ends today
    oferta("000103", manana + "T00:00:00", luego + "T00:00:00");
    oferta("000104", antes, luego); // running: not due in this batch
    ASSERT_EQ(lote->CargaNovedades(pedido).estado, ResultadoCarga::Estado::Cargado);
    const auto f = filas();
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0][FilaNovedad::CodInterno], "000000101");
    EXPECT_EQ(f[0][FilaNovedad::PrecioVenta], "000080000"); // the offer price
    EXPECT_EQ(f[0][FilaNovedad::NoMarcar], "1");
    EXPECT_EQ(f[1][FilaNovedad::CodInterno], "000000102");
    EXPECT_EQ(f[1][FilaNovedad::NoMarcar], "0"); // its last change: marked
    EXPECT_EQ(f[2][FilaNovedad::CodInterno], "000000103");
}

// A batch code is one whole number wherever it is compared or written:
// "049" is batch 49, "01" is the existing batch 1, and 64-bit codes are kept
// exactly.
TEST_P(FallasLoteTest, CodigosComoNumeros) {
    fijaCodigo("9007199254740993");
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    pedido.ruta = rutaCambios();
    op.responde(Operador::No); // no witness
    const ResultadoGeneracion r = genera();
    ASSERT_EQ(r.estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(r.codigo, "9007199254740993");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = 9007199254740993"), 4);
    EXPECT_EQ(pedido.cabecera.codigo, Q_INT64_C(9007199254740994));

    // Reloaded as "049": stamped, nothing inserted.
    esquema->filaLote({.codigo = 49, .idLista = "1", .codInterno = "000000101"});
    esquema->filaLote({.codigo = 49, .idLista = "1", .codInterno = "000000102"});
    fijaCodigo("049");
    ASSERT_EQ(recarga(*pedido.cabecera.codigo).filas, 2);
    pedido.ruta = rutaCambios();
    op.limpia();
    // Regenerate; the fixture's short rows leave the fixed layout: go on; no witness.
    op.responde(Operador::Si).responde(Operador::Si).responde(Operador::No);
    EXPECT_EQ(genera().estado, ResultadoGeneracion::Estado::Regenerado);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = 49"), 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = 49 AND RETRANSMITIDO IS "
                     "NOT NULL"),
              2);

    // A fresh batch typed "0049": the code is taken, and said so as 49.
    esquema->ejecuta("UPDATE V_MA_PRECIOS SET ESTADO = '0-M'");
    eligeLista("1", "LISTA UNO");
    fijaCodigo("0049");
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    pedido.ruta = rutaCambios();
    op.limpia();
    op.responde(Operador::No);
    EXPECT_EQ(genera().estado, ResultadoGeneracion::Estado::Declinado);
    ASSERT_FALSE(op.preguntas().isEmpty());
    EXPECT_TRUE(op.preguntas()[0].texto.startsWith("El código 49 fue utilizado"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = 49"), 2);

    // Beyond what the engines store: refused before anything is written.
    for (const QString codigo :
         {"9223372036854775807", "9223372036854775808", "99999999999999999999", "-1", "4 9"}) {
        SCOPED_TRACE(codigo.toStdString());
        fijaCodigo(codigo);
        // As if the rows had been loaded under that code.
        estadoLote.cabecera = pedido.cabecera;
        op.limpia();
        EXPECT_EQ(genera().estado, ResultadoGeneracion::Estado::CodigoInvalido);
        EXPECT_EQ(preguntas(), QStringList({GeneradorLote::kCodigoInvalido}));
    }
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 6);
}

// A list code longer than four characters would be cut and name another
// list: the loader and the generation refuse it.
TEST_P(FallasLoteTest, ListaDeMasDeCuatroCaracteres) {
    ASSERT_EQ(lote->CargaNovedades(pedido).filas, 4);
    pedido.ruta = rutaCambios();
    listaSinConfirmar("1   ); DROP TABLE X");
    op.limpia();
    EXPECT_EQ(lote->CargaNovedades(pedido).estado, ResultadoCarga::Estado::Rechazado);
    // A header that came with such a list is refused by the generation too.
    const CabeceraLote cargada = *estadoLote.cabecera;
    estadoLote.cabecera = pedido.cabecera;
    EXPECT_EQ(genera().estado, ResultadoGeneracion::Estado::SinLista);
    estadoLote.cabecera = cargada;
    EXPECT_EQ(preguntas(), QStringList({GeneradorLote::kListaLarga, GeneradorLote::kListaLarga}));
    EXPECT_EQ(filas().size(), 4); // the grid as it was
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 0);
    EXPECT_FALSE(QFile::exists(rutaCambios()));
    // Blanks around a short code are no part of it.
    listaSinConfirmar("  1   ");
    op.limpia();
    EXPECT_EQ(lote->CargaNovedades(pedido).filas, 4);
}

// The list code reaches the source query as a value, whichever way the
// engine runs it (on PostgreSQL a server cursor, whose text holds the value
// as a literal): an apostrophe is part of the code and nothing more.
TEST_P(FallasLoteTest, ListaConApostrofe) {
    esquema->lista("O'1", "LISTA O");
    PrecioPrueba p;
    p.idLista = "O'1";
    p.idArticulo = "000101";
    p.precios = {100, 80, 0};
    esquema->precio(p);
    listaSinConfirmar("O'1");
    EXPECT_EQ(lote->CargaNovedades(pedido).filas, 1);
    listaSinConfirmar("1'--");
    EXPECT_EQ(lote->CargaNovedades(pedido).filas, 0);
    listaSinConfirmar("1");
    EXPECT_EQ(lote->CargaNovedades(pedido).filas, 4);
}

INSTANTIATE_TEST_SUITE_P(Motores, FallasLoteTest, valoresMotores(), nombreMotor);
