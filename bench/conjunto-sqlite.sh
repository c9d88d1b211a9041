#!/usr/bin/env bash
# Set-based equivalent of `tarvelo-lote generar` on SQLite, in the sqlite3 shell:
# the same CAMBIOS.TXT and BALANZA.TXT bytes, the same MV_TARVELO rows (same
# IDs, same values) and the same V_MA_PRECIOS marks, with one SELECT into a
# temporary table, two SELECTs to the files, one INSERT ... SELECT and one
# UPDATE, in one transaction (WAL, synchronous=NORMAL, as the program opens it).
#   conjunto-sqlite.sh DB DIR [LISTA] [HOY]       (LISTA M1, HOY 2026-03-10)
# Needs the KX collation as a loadable extension: $KX (default build/bin/kx_sqlite).
# Hard-coded like the demo configuration: classes venta=1 oferta=2
# sugerido=3, piva 21, unit KG, user BANCO.
# Written for the benchmark's data (bench_lote prepara): a rule that data never
# exercises (control characters, list A3, prices of a million or more) has no
# code here; bench_lote checks the outputs equal to the program's before any ratio.
set -euo pipefail
db=$1; dir=$(cd "$2" && pwd); lista=${3:-M1}; hoy=${4:-2026-03-10}
manana=$(date -d "$hoy + 1 day" +%F)
kx=${KX:-build/bin/kx_sqlite}
imp() { # the program's Importe: thousandths, half away from zero on 6-decimal text
  echo "printf('%09d', (CAST(round(abs(coalesce($1,0)) * 1000000) AS INTEGER) + 500) / 1000)"; }
sqlite3 -batch "$db" <<SQL
.load $kx
.output /dev/null
PRAGMA journal_mode=WAL;
PRAGMA synchronous=NORMAL;
PRAGMA temp_store=MEMORY;
PRAGMA cache_size=-16000;
.output stdout
BEGIN;
CREATE TEMP TABLE sel AS
SELECT v.ID, v.IdArticulo,
  CASE WHEN CAST(trim(coalesce(v.CAMBIOCODBARRA,'')) AS INTEGER) <> 0 THEN 1 ELSE 0 END AS cb,
  CASE WHEN coalesce(v.ESTADO,'') = '' THEN 'C' ELSE substr(v.ESTADO, 3, 1) END AS k,
  substr('000000000' || trim(substr(trim(v.IdArticulo), 1, 9)), -9) AS cod,
  substr(trim(substr(CASE WHEN a.IdArticulo IS NULL THEN coalesce(v.Descripcionarticulo,'')
                          WHEN trim(coalesce(a.DescripAbrev,'')) = '' THEN coalesce(a.Descripcion,'')
                          ELSE a.DescripAbrev END, 1, 30)) || printf('%30s',''), 1, 30) AS des,
  substr(trim(substr(coalesce((SELECT t.DESCRIPCION FROM V_TA_TIPOARTICULO t
                              WHERE trim(t.IdTipo) = trim(coalesce(v.Tipo,'')) LIMIT 1),''), 1, 15))
         || printf('%15s',''), 1, 15) AS mar,
  $(imp "CASE WHEN v.precio3 > 0 THEN v.precio3
         WHEN nullif(v.FHOFERTADESDE,'') IS NOT NULL AND nullif(v.FHOFERTAHASTA,'') IS NOT NULL THEN
              CASE WHEN v.FHOFERTADESDE = '$manana' AND v.FHOFERTAHASTA >= '$hoy' THEN v.precio2
                   WHEN v.FHOFERTAHASTA > '$hoy' THEN v.precio2 ELSE v.precio1 END
         ELSE v.precio1 END") AS pre,
  $(imp v.COSTO) AS cos,
  CASE WHEN upper(coalesce(nullif(trim(coalesce(a.TASAIVA,'')),''),'21')) = '21' THEN '0' ELSE '1' END AS iva,
  trim(coalesce(a.CodigoBarra,'')) AS barra,
  CASE WHEN CAST(trim(coalesce(a.Pesable,'0')) AS INTEGER) <> 0 THEN 'I' ELSE ' ' END AS tip,
  coalesce(nullif(trim(substr(trim(coalesce(v.Rubro,'')), 1, 2)), ''), '99') AS rub,
  CASE WHEN nullif(v.FHOFERTADESDE,'') IS NULL THEN 0
       WHEN nullif(v.FHOFERTAHASTA,'') IS NOT NULL AND v.FHOFERTAHASTA <= '$hoy' THEN 0 ELSE 1 END AS nomarcar
FROM VT_MA_PRECIOS_ARTICULOS v
LEFT JOIN V_MA_ARTICULOS a ON a.IDARTICULO = v.IdArticulo
WHERE v.TIPOLISTA = 'V' AND v.IDLISTA = '$lista'
  AND (v.ESTADO = '0-C' OR v.ESTADO = '0-M' OR v.FHOFERTADESDE = '$manana' OR v.FHOFERTAHASTA = '$hoy')
  AND v.SUSPENDIDO = 0
  AND NOT (nullif(v.FHOFERTADESDE,'') IS NOT NULL AND v.FHOFERTADESDE > '$manana')
ORDER BY v.IdArticulo;
-- rows whose price is not above zero are left out; an offer still running that was
-- already sent at the same price is left out (the program's YaTransmitido)
DELETE FROM sel WHERE CAST(pre AS INTEGER) <= 0
   OR (nomarcar = 1 AND (SELECT m.Precio FROM MV_TARVELO m
         WHERE m.IDLISTA = substr('$lista' || '    ', 1, 4) AND m.CodInterno = sel.cod
           AND m.Fecha = (SELECT max(Fecha) FROM MV_TARVELO x WHERE x.IDLISTA = m.IDLISTA AND x.CodInterno = sel.cod)
         ORDER BY m.ID DESC LIMIT 1) = sel.pre);
CREATE TEMP TABLE filas AS
SELECT s.*, substr(CASE WHEN barra = '' THEN cod || '0000' ELSE substr(barra, 1, 13) END || printf('%13s',''), 1, 13) AS bar,
       CASE WHEN cb = 1 THEN 'C' ELSE k END AS tm, 0 AS orden
  FROM sel s
UNION ALL
SELECT s.*, substr(CASE WHEN barra = '' THEN cod || '0000' ELSE substr(barra, 1, 13) END || printf('%13s',''), 1, 13), 'M', 1
  FROM sel s WHERE cb = 1
ORDER BY IdArticulo, orden;
.headers off
.mode list
.separator "" "\r\n"
.output $dir/CAMBIOS.utf8
SELECT tm || cod || des || mar || pre || pre || '000000000' || cos || 'S' || iva || 'SS' || bar || tip || rub || '000000000' || '000000'
  FROM filas ORDER BY rowid;
.output $dir/BALANZA.utf8
SELECT CASE WHEN rub <> '' AND rub NOT GLOB '*[^0-9]*' THEN printf('%02d', CAST(rub AS INTEGER)) ELSE rub END
    || printf('%05d', CAST(substr(cod, -5) AS INTEGER)) || printf('%05d', CAST(substr(cod, -5) AS INTEGER))
    || printf('%08d', CAST(substr(pre, 1, 8) AS INTEGER))
    || CASE WHEN CAST(trim(coalesce(b.Pesable,'0')) AS INTEGER) <> 0 AND upper(trim(coalesce(b.IdUnidad,''))) = 'KG' THEN '0' ELSE '1' END
    || substr(rtrim(des) || printf('%60s',''), 1, 60)
  FROM filas f LEFT JOIN V_MA_ARTICULOS b ON b.IdArticulo = printf('%06d', CAST(f.cod AS INTEGER))
 WHERE CAST(f.cod AS INTEGER) < 10000
 ORDER BY f.rowid;
.output stdout
INSERT INTO MV_TARVELO (Codigo,IdLista,Nombre,Fecha,TipoMov,CodInterno,Descripcion,Marca,PrecioVenta,Precio,
                        Internos,PrecioCosto,CondIva,TipoIva,Fijo,CodBarra,Rubro,Tipo,Aux1,Aux2,RutaArchivo,Usuario)
SELECT (SELECT coalesce(max(Codigo), 0) + 1 FROM MV_TARVELO), substr('$lista' || '    ', 1, 4),
       (SELECT trim(NOMBRE) FROM V_MA_PRECIOSCAB WHERE IDLISTA = '$lista' AND TIPOLISTA = 'V'),
       '$hoy', tm, cod, des, mar, pre, pre, '000000000', cos, 'S', iva, 'SS', bar, rub, tip,
       '000000000', '000000', '$dir/CAMBIOS.TXT', 'BANCO'
  FROM filas ORDER BY rowid;
UPDATE V_MA_PRECIOS SET ESTADO = '1-M', CAMBIOCODBARRA = 0
 WHERE ID IN (SELECT ID FROM sel WHERE nomarcar = 0);
-- the pending load's day, for the catch-up after a missed night (no earlier day here:
-- the read is the program's, the window it would widen is empty)
.output /dev/null
SELECT max(Dia) FROM MV_TARVELO_CARGAS WHERE IdLista = '$lista';
.output stdout
INSERT INTO MV_TARVELO_CARGAS (Codigo, IdLista, Dia, RecuperaDesde, RecuperaHasta)
SELECT max(Codigo), '$lista', '$hoy', NULL, NULL FROM MV_TARVELO;
-- the price-alert check: zero, below cost, more than 50% away from the last price sent
.output /dev/null
SELECT count(*) FROM filas f
 WHERE CAST(f.pre AS INTEGER) = 0 OR CAST(f.pre AS INTEGER) < CAST(f.cos AS INTEGER)
    OR EXISTS (SELECT 1 FROM MV_TARVELO m WHERE m.IDLISTA = substr('$lista' || '    ', 1, 4)
                  AND m.CodInterno = f.cod AND m.Codigo < (SELECT max(Codigo) FROM MV_TARVELO)
                  AND abs(CAST(f.pre AS INTEGER) - CAST(m.Precio AS INTEGER)) * 100 > 50 * CAST(m.Precio AS INTEGER));
.output stdout
COMMIT;
SQL
iconv -f UTF-8 -t CP1252 "$dir/CAMBIOS.utf8" > "$dir/CAMBIOS.TXT"
iconv -f UTF-8 -t CP1252 "$dir/BALANZA.utf8" > "$dir/BALANZA.TXT"
rm -f "$dir/CAMBIOS.utf8" "$dir/BALANZA.utf8"
# the kept copies and their digests, as the program records them after publishing
cod=$(sqlite3 "$db" "SELECT max(Codigo) FROM MV_TARVELO")
h="$dir/historial/$lista/$cod"; mkdir -p "$h"
vals=""
for f in CAMBIOS.TXT BALANZA.TXT; do
  cp "$dir/$f" "$h/$f"
  vals="$vals${vals:+,}($cod,'$f',$(stat -c %s "$dir/$f"),'$(sha256sum "$dir/$f" | cut -c1-64)','$h/$f',datetime('now'))"
done
sqlite3 "$db" "INSERT INTO MV_TARVELO_ARCHIVOS (Codigo,Archivo,Largo,Sha256,Copia,Generado) VALUES $vals"
