#include "ArchivosPrueba.h"
#include "PruebaLote.h"
#include "generator/GeneradorLote.h"
#include "generator_sql/TestigoQlReport.h"
#include "utility_library/QlReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

// A scripted operator that can change the world before it answers an error
// dialog (to make a retried step succeed).
struct OperadorQueArregla : OperadorGuion {
    std::function<void()> antesDeResponderError;
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        if ((estilo & 7) == AbortarReintentarIgnorar && antesDeResponderError) {
            antesDeResponderError();
        }
        return OperadorGuion::MsgBox(texto, estilo, titulo);
    }
};

// Every line whole: the record's length and its CR LF.
void lineasEnteras(const QByteArray& contenido, int largo, int cantidad) {
    const QList<QByteArray> lineas = contenido.split('\n');
    ASSERT_EQ(lineas.size(), cantidad + 1);
    EXPECT_TRUE(lineas.last().isEmpty());
    for (int i = 0; i < cantidad; ++i) {
        EXPECT_EQ(lineas[i].size(), largo + 1) << i;
        EXPECT_TRUE(lineas[i].endsWith('\r')) << i;
    }
}

class GeneracionTest : public PruebaLote {
protected:
    void SetUp() override {
        PruebaLote::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        esquema->lista("1", "LISTA D'UNO");
        esquema->lista("A3", "LISTA A3");
        esquema->tipo("T1", "D'ANGELO");
        for (const char* lista : {"1", "A3"}) {
            for (const auto& [cod, desc, estado, desde, hasta] :
                 QList<std::tuple<QString, QString, QString, QDate, QDate>>{
                     {"000777", "ACEITE", "0-M", {}, {}},
                     {"001234", "QUESO CREMOSO", "0-M", {}, {}},
                     {"009999", "D'ANGELO ÑOQUIS €", "0-C", {}, {}},
                     {"010000", "PAN", "0-M", kHoy.addDays(-2), kHoy.addDays(5)}}) {
                if (QString(lista) == "1") {
                    ArticuloPrueba a;
                    a.idArticulo = cod;
                    a.descripcion = desc;
                    a.tipo = "T1";
                    a.rubro = "05";
                    a.idUnidad = "KG";
                    a.pesable = cod == "001234";
                    esquema->articulo(a);
                }
                PrecioPrueba p;
                p.idLista = lista;
                p.idArticulo = cod;
                p.estado = estado;
                p.cambioCodBarra = true;
                p.fhOfertaDesde = desde;
                p.fhOfertaHasta = hasta;
                p.precios = {1250.5, 900, 0};
                p.costo = 800;
                esquema->precio(p);
            }
        }
        esquema->ejecuta("UPDATE V_MA_PRECIOS SET CAMBIOCODBARRA = 0 WHERE IdArticulo <> '009999'");
        ASSERT_TRUE(QDir(carpeta.path()).mkdir("d'ir"));
        ruta = carpeta.path() + "/d'ir/CAMBIOS.TXT";
        eligeLista("1", "LISTA D'UNO");
        lote->CargaNovedades(pedido);
        pedido.ruta = ruta;
        // 000777, 001234, 009999 twice (C then M), 010000 (running offer).
        ASSERT_EQ(filas().size(), 5);
    }

    QString balanza() const { return carpeta.path() + "/d'ir/BALANZA.TXT"; }
    int cuenta(const QString& sql) { return esquema->cuenta(sql); }
    QString estado(const QString& lista, const QString& articulo) {
        return esquema
            ->valor("SELECT ESTADO FROM V_MA_PRECIOS WHERE IDLISTA = ? AND IdArticulo = ?",
                    {lista, articulo})
            .toString()
            .trimmed();
    }
    // Every price row of list 1 is still pending, or marked with its batch row inserted.
    void invariante() {
        for (const QString cod : {"000777", "001234", "009999", "010000"}) {
            const QString e = estado("1", cod);
            if (e == "1-M") {
                EXPECT_GT(
                    cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE CodInterno = '000" + cod + "'"),
                    0)
                    << cod.toStdString() << " marked without its batch row";
            } else {
                EXPECT_TRUE(e == "0-C" || e == "0-M")
                    << cod.toStdString() << " " << e.toStdString();
            }
        }
    }

    void loteNuevo();
    void fallaInyectada();

    QString ruta;
};

} // namespace

void GeneracionTest::loteNuevo() {
    op.responde(Operador::Si); // witness
    const ResultadoGeneracion r = genera();
    ASSERT_EQ(r.estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(r.codigo, "1");
    EXPECT_EQ(r.filas, 5);
    EXPECT_EQ(r.rutaCambios, QDir::toNativeSeparators(ruta));
    ASSERT_EQ(op.preguntas().size(), 1);
    EXPECT_EQ(op.preguntas()[0].texto, "¿Desea Imprimir un Testigo?");
    EXPECT_EQ(op.preguntas()[0].titulo, "Atención");
    EXPECT_EQ(op.preguntas()[0].estilo, Operador::SiNo | Operador::IconoPregunta);
    EXPECT_EQ(impresor.pedidos, QList<bool>({false}));

    // Rows stored with every text unchanged, apostrophes included.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = 1"), 5);
    EXPECT_EQ(esquema
                  ->valor("SELECT Nombre FROM MV_TARVELO WHERE CodInterno = '000009999' AND "
                          "TipoMov = 'C'")
                  .toString(),
              "LISTA D'UNO");
    EXPECT_EQ(esquema->valor("SELECT Descripcion FROM MV_TARVELO WHERE TipoMov = 'C'").toString(),
              "D'ANGELO ÑOQUIS €" + QString(13, ' '));
    EXPECT_EQ(esquema->valor("SELECT Marca FROM MV_TARVELO WHERE TipoMov = 'C'").toString(),
              "D'ANGELO" + QString(7, ' '));
    EXPECT_EQ(esquema->valor("SELECT RutaArchivo FROM MV_TARVELO WHERE TipoMov = 'C'").toString(),
              ruta);
    EXPECT_EQ(
        esquema->valor("SELECT Usuario FROM MV_TARVELO WHERE TipoMov = 'C'").toString().trimmed(),
        "OPERADOR");
    EXPECT_EQ(
        esquema->valor("SELECT IdLista FROM MV_TARVELO WHERE TipoMov = 'C'").toString().trimmed(),
        "1");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE RETRANSMITIDO IS NULL"), 5);
    // Marked as sent, but the running offer (NoMarcar 1) stays pending.
    EXPECT_EQ(estado("1", "000777"), "1-M");
    EXPECT_EQ(estado("1", "009999"), "1-M");
    EXPECT_EQ(estado("1", "010000"), "0-M");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE CAMBIOCODBARRA <> 0"), 1); // A3's
    // Files: five point-of-sale records, scale records below 10000 only.
    lineasEnteras(lee(ruta), 126, 5);
    lineasEnteras(lee(balanza()), 81, 4);
    EXPECT_TRUE(lee(balanza()).startsWith("050077700777001250501ACEITE"));
    EXPECT_TRUE(lee(balanza()).contains("050123401234001250500QUESO CREMOSO"));
    // Done with: nothing loaded any more, and the next batch takes code 2.
    EXPECT_TRUE(r.terminado);
    EXPECT_EQ(pedido.cabecera.codigo, 2);
    EXPECT_EQ(estadoLote.filas.Cantidad(), 0);
    EXPECT_FALSE(estadoLote.cabecera);
}

TEST_P(GeneracionTest, LoteNuevo) {
    loteNuevo();
}

// Apostrophes in the list name travel as bound values.
TEST_P(GeneracionTest, LoteNuevoConApostrofes) {
    // The load again, from a whole result set.
    eligeLista("1", "LISTA D'UNO");
    lote->CargaNovedades(pedido);
    pedido.ruta = ruta;
    ASSERT_EQ(filas().size(), 5);
    loteNuevo();
}

TEST_P(GeneracionTest, ListaA3NoMarcaNada) {
    eligeLista("a3", "LISTA A3");
    lote->CargaNovedades(pedido);
    op.responde(Operador::No);
    ASSERT_EQ(genera().estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 5);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE ESTADO = '1-M'"), 0);
    EXPECT_TRUE(impresor.pedidos.isEmpty());
    EXPECT_EQ(pedido.cabecera.codigo, 2); // done with even without the witness
}

TEST_P(GeneracionTest, RegeneracionDeUnLoteRecargado) {
    op.responde(Operador::No);
    ASSERT_EQ(genera().estado, ResultadoGeneracion::Estado::Generado);
    const QByteArray cambios = lee(ruta);
    QFile::remove(ruta);
    QFile::remove(balanza());

    fijaCodigo("1");
    const ResultadoCarga c = recarga(*pedido.cabecera.codigo);
    ASSERT_EQ(c.estado, ResultadoCarga::Estado::Cargado);
    EXPECT_TRUE(estadoLote.loteRecargado);
    // Answered No: nothing happens.
    op.limpia();
    op.responde(Operador::No);
    EXPECT_EQ(genera().estado, ResultadoGeneracion::Estado::Declinado);
    EXPECT_EQ(op.preguntas()[0].texto, "¿Está seguro de querer regenerar la novedad?");
    EXPECT_EQ(op.preguntas()[0].titulo, "ATENCIÓN");
    EXPECT_FALSE(QFile::exists(ruta));

    op.limpia();
    op.responde(Operador::Si).responde(Operador::No);
    Reloj::fijaAhora(QDateTime(kHoy, QTime(21, 15, 0)));
    const ResultadoGeneracion r = genera();
    ASSERT_EQ(r.estado, ResultadoGeneracion::Estado::Regenerado);
    EXPECT_EQ(r.filas, 5);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 5);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE RETRANSMITIDO = '10/03/2026 21:15:00'"),
              5);
    EXPECT_EQ(estado("1", "010000"), "0-M");
    // The same records again, byte for byte (the stored TipoIva "0" included).
    EXPECT_EQ(lee(ruta), cambios);
    lineasEnteras(lee(balanza()), 81, 4);
}

TEST_P(GeneracionTest, CodigoExistenteNoRecargadoDeclinadoNoHaceNada) {
    // Another workstation took code 1 meanwhile; the operator declines.
    esquema->filaLote({.codigo = 1, .idLista = "1", .codInterno = "000000555"});
    op.responde(Operador::No);
    const ResultadoGeneracion r = genera();
    EXPECT_EQ(r.estado, ResultadoGeneracion::Estado::Declinado);
    EXPECT_EQ(preguntas(),
              QStringList({"El código 1 fue utilizado mientras tanto por otra generación.\r\n"
                           "¿Desea generar la novedad con el código 2?"}));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE ESTADO = '1-M'"), 0);
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(filas().size(), 5); // the window as it was
}

TEST_P(GeneracionTest, CodigoTomadoMientrasTantoGeneraConElProximo) {
    esquema->filaLote({.codigo = 1, .idLista = "1", .codInterno = "000000555"});
    op.responde(Operador::Si).responde(Operador::No);
    const ResultadoGeneracion r = genera();
    ASSERT_EQ(r.estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(r.codigo, "2");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = 2"), 5);
    // The other workstation's batch is untouched.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = 1"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE RETRANSMITIDO IS NOT NULL"), 0);
    EXPECT_EQ(estado("1", "001234"), "1-M");
}

TEST_P(GeneracionTest, NadaSeGeneraSinListaSinFilasSinCarpetaOConCodigoInvalido) {
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        ResultadoGeneracion::Estado estado;
        const char* mensaje;
    };
    const QString aviso = "Acceso a Ruta de Archivo no válida!!!\r\nNo se pudo generar el "
                          "archivo Cambios.txt";
    const Caso casos[] = {
        // The header is the load's: as if the rows had been loaded under these fields.
        {"sin lista",
         [&] {
             listaSinConfirmar("  ");
             estadoLote.cabecera = pedido.cabecera;
         },
         ResultadoGeneracion::Estado::SinLista, "Debe ingresar una lista de precios."},
        {"grilla vacía", [&] { lote->VaciaLote(); }, ResultadoGeneracion::Estado::NadaQueGenerar,
         "No hay novedades cargadas para generar."},
        {"código inválido",
         [&] {
             fijaCodigo("1); DELETE FROM MV_TARVELO");
             estadoLote.cabecera = pedido.cabecera;
         },
         ResultadoGeneracion::Estado::CodigoInvalido,
         "El código de la novedad debe ser un número entero."},
        {"carpeta inexistente", [&] { pedido.ruta = carpeta.path() + "/no/CAMBIOS.TXT"; },
         ResultadoGeneracion::Estado::SinCarpeta, ""},
        {"ruta sin carpeta", [&] { pedido.ruta = "CAMBIOS.TXT"; },
         ResultadoGeneracion::Estado::SinCarpeta, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto antes = filas();
        const CabeceraLote cabeceraAntes = pedido.cabecera;
        const QString rutaAntes = pedido.ruta;
        c.prepara();
        op.limpia();
        const ResultadoGeneracion r = genera();
        EXPECT_EQ(r.estado, c.estado);
        ASSERT_EQ(op.preguntas().size(), 1);
        EXPECT_EQ(op.preguntas()[0].texto, *c.mensaje ? QString(c.mensaje) : aviso);
        EXPECT_EQ(op.preguntas()[0].titulo, "Aviso al Usuario");
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE ESTADO = '1-M'"), 0);
        EXPECT_FALSE(QFile::exists(ruta));
        EXPECT_FALSE(QFile::exists(QDir::current().filePath("CAMBIOS.TXT")));
        // Put the window back for the next case.
        if (filas() != antes) {
            lote->CargaNovedades(pedido);
        }
        pedido.cabecera = cabeceraAntes;
        estadoLote.cabecera = cabeceraAntes;
        pedido.ruta = rutaAntes;
    }
}

TEST_P(GeneracionTest, FilaEnBlancoNoSeEscribeNiSeGraba) {
    // A blank row in the middle of the batch, as a stored batch may hold.
    FilasLote& filas = estadoLote.filas;
    filas.Agrega(filas.Fila(5));
    filas.Fija(5, FilaNovedad::DeTextos({}));
    ASSERT_TRUE(filas.EnBlanco(5));
    op.responde(Operador::No);
    const ResultadoGeneracion r = genera();
    ASSERT_EQ(r.estado, ResultadoGeneracion::Estado::Generado);
    EXPECT_EQ(r.filas, 5);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO"), 5);
    lineasEnteras(lee(ruta), 126, 5);
}

namespace {
struct CasoFalla {
    const char* nombre;
    int respuesta;
    bool arregla;
};
} // namespace

// A batch row whose insert fails, answered with retry, go on and leave.
void GeneracionTest::fallaInyectada() {
    const CasoFalla casos[] = {{"reintentar", Operador::Reintentar, true},
                               {"seguir", Operador::Ignorar, false},
                               {"salir", Operador::Abortar, false}};
    for (const CasoFalla& c : casos) {
        SCOPED_TRACE(c.nombre);
        esquema->ejecuta("DELETE FROM MV_TARVELO");
        esquema->ejecuta("UPDATE V_MA_PRECIOS SET ESTADO = '0-M' WHERE IdArticulo <> '009999'");
        esquema->ejecuta("UPDATE V_MA_PRECIOS SET ESTADO = '0-C', CAMBIOCODBARRA = 1 WHERE "
                         "IdArticulo = '009999'");
        // The fix, from another connection, must not wait for the batch's
        // transaction: it empties the switch table the trigger reads.
        base().fallaAlInsertar("falla_lote", "MV_TARVELO", "NEW.CodInterno = '000009999'");
        OperadorQueArregla arregla;
        if (c.arregla) {
            arregla.antesDeResponderError = [&] { base().reparaFalla("falla_lote"); };
        }
        fijaOperador(&arregla);
        eligeLista("1", "LISTA D'UNO");
        fijaCodigo("7");
        lote->CargaNovedades(pedido);
        pedido.ruta = ruta;
        // Go on answers every later failure too (the second 009999 row);
        // the notices and the witness question get No.
        arregla.responde(c.respuesta).responde(c.respuesta);
        arregla.respondeSiempre(Operador::No);
        const QByteArray cambiosAntes = lee(ruta), balanzaAntes = lee(balanza());
        const ResultadoGeneracion r = genera();
        fijaOperador(&op);
        base().quitaFalla("falla_lote", "MV_TARVELO");

        invariante();
        const int filasLote = cuenta("SELECT COUNT(*) FROM MV_TARVELO");
        if (c.respuesta == Operador::Reintentar) {
            EXPECT_EQ(r.estado, ResultadoGeneracion::Estado::Generado);
            EXPECT_EQ(filasLote, 5);
            EXPECT_EQ(estado("1", "009999"), "1-M");
        } else if (c.respuesta == Operador::Ignorar) {
            EXPECT_EQ(r.estado, ResultadoGeneracion::Estado::Generado);
            EXPECT_EQ(r.filas, 3);
            EXPECT_EQ(filasLote, 3);
            EXPECT_EQ(estado("1", "009999"), "0-C"); // its mark went back with its insert
            EXPECT_EQ(estado("1", "001234"), "1-M");
        } else {
            EXPECT_EQ(r.estado, ResultadoGeneracion::Estado::Abandonado);
            // Leaving records nothing and publishes nothing: the folder keeps
            // the files of the batch before, byte for byte.
            EXPECT_EQ(filasLote, 0);
            EXPECT_EQ(estado("1", "009999"), "0-C");
            EXPECT_EQ(estado("1", "001234"), "0-M");
            EXPECT_EQ(lee(ruta), cambiosAntes);
            EXPECT_EQ(lee(balanza()), balanzaAntes);
            EXPECT_FALSE(cambiosAntes.isEmpty());
            EXPECT_EQ(QDir(QFileInfo(ruta).path()).entryList({"*.tmp"}, QDir::Files).size(), 0);
            // No witness, and the window as it was.
            EXPECT_EQ(filas().size(), 5);
            EXPECT_EQ(pedido.cabecera.codigo, 7);
        }
        EXPECT_EQ(db().gCnn->nivelTransaccion(), 0);
    }
}

// A batch committed whose files could not take their final names (a kill,
// a failed rename) keeps them whole beside their targets and noted in the
// database; the next run publishes them before anything else.
TEST_P(GeneracionTest, LoteConfirmadoSinPublicarSePublicaDespues) {
    const QString folder = QFileInfo(ruta).path();
    // A folder where CAMBIOS.TXT should go makes the rename fail after the commit.
    ASSERT_TRUE(QDir().mkpath(ruta + "/ocupado"));
    op.responde(Operador::Abortar);
    EXPECT_EQ(genera().estado, ResultadoGeneracion::Estado::Abandonado);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE Codigo = 1"), 5);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO_PENDIENTE WHERE Codigo = 1"), 1);
    EXPECT_EQ(QDir(folder).entryList({"*.tmp"}, QDir::Files).size(), 2);

    // Whatever runs next publishes them, says so, and clears the note.
    ASSERT_TRUE(QDir(ruta).removeRecursively());
    const QStringList avisos = lote->PublicaPendientes();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains("lote 1")) << avisos[0].toStdString();
    lineasEnteras(lee(ruta), 126, 5);
    lineasEnteras(lee(balanza()), 81, 4);
    EXPECT_EQ(QDir(folder).entryList({"*.tmp"}, QDir::Files).size(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO_PENDIENTE"), 0);
    EXPECT_TRUE(lote->PublicaPendientes().isEmpty());
}

TEST_P(GeneracionTest, FallaInyectadaEnMedioRespetaLaInvariante) {
    fallaInyectada();
}

TEST_P(GeneracionTest, RecargaDeUnLoteGuardado) {
    // Every text comes back as stored, zeros of TipoIva and Tipo included.
    const qint64 a = esquema->filaLote({.codigo = 9,
                                        .idLista = "1",
                                        .nombre = "LISTA D'UNO",
                                        .fecha = kHoy.addDays(-3),
                                        .codInterno = "000001234",
                                        .descripcion = "QUESO   ",
                                        .precioVenta = "001250500",
                                        .precio = "001250500",
                                        .tipoIva = "0",
                                        .tipo = "0",
                                        .rutaArchivo = "C:\\NOV\\CAMBIOS.TXT"});
    const qint64 b = esquema->filaLote(
        {.codigo = 9, .idLista = "1", .codInterno = "000009999", .tipoIva = "1", .tipo = "I"});
    fijaCodigo(" 9 ");
    const ResultadoCarga r = recarga(*pedido.cabecera.codigo);
    ASSERT_EQ(r.estado, ResultadoCarga::Estado::Cargado);
    EXPECT_EQ(r.filas, 2);
    // The stored header, its list's code and name as recorded together, and its path.
    ASSERT_TRUE(estadoLote.cabecera && estadoLote.cabecera->lista);
    EXPECT_TRUE(estadoLote.loteRecargado);
    EXPECT_EQ(estadoLote.cabecera->fecha, fechaCorta(kHoy.addDays(-3)));
    EXPECT_EQ(estadoLote.cabecera->lista->codigo(), "1");
    EXPECT_EQ(estadoLote.cabecera->lista->nombre(), "LISTA D'UNO");
    EXPECT_EQ(r.ruta, "C:\\NOV\\CAMBIOS.TXT");
    const auto f = filas();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0][FilaNovedad::Descripcion], "QUESO   ");
    EXPECT_EQ(f[0][FilaNovedad::TipoIva], "0");
    EXPECT_EQ(f[0][FilaNovedad::Tipo], "0");
    EXPECT_EQ(f[0][FilaNovedad::Id], QString::number(a));
    EXPECT_EQ(f[0][FilaNovedad::NoMarcar], "");
    EXPECT_EQ(f[1][FilaNovedad::TipoIva], "1");
    EXPECT_EQ(f[1][FilaNovedad::Tipo], "I");
    EXPECT_EQ(f[1][FilaNovedad::Id], QString::number(b));
    // The stored folder is missing here: generation says so and records nothing.
    // (The stored rows of this fixture are short of the fixed layout: go on.)
    op.responde(Operador::Si).responde(Operador::Si);
    EXPECT_EQ(genera().estado, ResultadoGeneracion::Estado::SinCarpeta);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_TARVELO WHERE RETRANSMITIDO IS NOT NULL"), 0);

    // A batch of one row.
    esquema->filaLote({.codigo = 10, .idLista = "1", .codInterno = "000000001"});
    fijaCodigo("10");
    recarga(*pedido.cabecera.codigo);
    EXPECT_EQ(estadoLote.filas.Cantidad(), 1);
    EXPECT_EQ(celda(1, FilaNovedad::CodInterno), "000000001");

    // An unknown code changes nothing; a code that is no number never
    // makes a request (the rule reads none).
    op.limpia();
    fijaCodigo("11");
    EXPECT_EQ(recarga(*pedido.cabecera.codigo).estado, ResultadoCarga::Estado::SinNovedades);
    EXPECT_EQ(estadoLote.filas.Cantidad(), 1);
    EXPECT_TRUE(op.preguntas().isEmpty());
    fijaCodigo("10 OR 1=1");
    EXPECT_FALSE(pedido.cabecera.codigo);
}

// The witness and the labels go to the report service by name, with the
// batch's code as a number and the configured company name (blank without one).
TEST_P(GeneracionTest, TestigoYEtiquetasPorElServicioDeReportes) {
    struct Impresora : QlReport::Impresora {
        QStringList llamadas;
        void Imprime(const QString&, const PedidoReporte& p) override {
            llamadas << p.reporte + "|" + QString::number(p.codigoLote) + "|" + p.empresa;
        }
    } impresora;
    QlReport::fijaImpresora(&impresora);
    TestigoQlReport t;
    t.ImprimeTestigo(12, false);
    t.ImprimeTestigo(12, true);
    esquema->ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'");
    t.ImprimeTestigo(9007199254740993, false);
    QlReport::fijaImpresora(nullptr);
    EXPECT_EQ(impresora.llamadas,
              QStringList({"RP_Tarvelo|12|SUPERMERCADOS DEMO S.A.",
                           "MA_PRE3|12|SUPERMERCADOS DEMO S.A.", "RP_Tarvelo|9007199254740993|"}));
}

INSTANTIATE_TEST_SUITE_P(Motores, GeneracionTest, valoresMotores(), nombreMotor);
