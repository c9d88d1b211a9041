#!/usr/bin/env bash
# Set-based equivalent of `tarvelo-lote generar` on PostgreSQL, in psql: the
# same CAMBIOS.TXT/BALANZA.TXT bytes (client_encoding WIN1252, CRLF), the same
# MV_TARVELO rows and V_MA_PRECIOS marks, in one transaction: one SELECT into a
# temporary table, two SELECTs to the files, one INSERT ... SELECT, one UPDATE.
#   conjunto-pg.sh DB DIR [LISTA] [HOY] [USUARIO]  (M1, 2026-03-10, the PG user)
# Hard-coded like the demo configuration: classes venta=1 oferta=2 sugerido=3,
# piva 21, unit KG.
# Written for the benchmark's data (bench_lote prepara): a rule that data never
# exercises (control characters, list A3, prices of a million or more) has no
# code here; bench_lote checks the outputs equal to the program's before any ratio.
set -euo pipefail
db=$1; dir=$(cd "$2" && pwd); lista=${3:-M1}; hoy=${4:-2026-03-10}
h=${TARVELO_PG_HOST:-127.0.0.1}; p=${TARVELO_PG_PORT:-5432}; u=${TARVELO_PG_USER:-postgres}
usuario=${5:-$u}
manana=$(date -d "$hoy + 1 day" +%F)
imp() { echo "lpad(((round(abs(coalesce($1,0)) * 1000000)::bigint + 500) / 1000)::text, 9, '0')"; }
psql -X -q -A -t -v ON_ERROR_STOP=1 -h "$h" -p "$p" -U "$u" -d "$db" <<SQL
SET client_encoding = 'WIN1252';
BEGIN;
CREATE TEMP TABLE sel ON COMMIT DROP AS
SELECT v.ID, v.IdArticulo,
  CASE WHEN coalesce(v.CAMBIOCODBARRA, 0) <> 0 THEN 1 ELSE 0 END AS cb,
  CASE WHEN coalesce(v.ESTADO::text, '') = '' THEN 'C' ELSE substr(v.ESTADO::text, 3, 1) END AS k,
  lpad(btrim(left(btrim(v.IdArticulo::text), 9)), 9, '0') AS cod,
  rpad(btrim(left(CASE WHEN a.IdArticulo IS NULL THEN coalesce(v.Descripcionarticulo::text, '')
                       WHEN btrim(coalesce(a.DescripAbrev::text, '')) = '' THEN coalesce(a.Descripcion::text, '')
                       ELSE a.DescripAbrev::text END, 30)), 30) AS des,
  rpad(btrim(left(coalesce((SELECT t.DESCRIPCION::text FROM V_TA_TIPOARTICULO t
                            WHERE btrim(t.IdTipo::text) = btrim(coalesce(v.Tipo::text, '')) LIMIT 1), ''), 15)), 15) AS mar,
  $(imp "CASE WHEN v.precio3 > 0 THEN v.precio3
         WHEN v.FHOFERTADESDE IS NOT NULL AND v.FHOFERTAHASTA IS NOT NULL THEN
              CASE WHEN v.FHOFERTADESDE::date = '$manana' AND v.FHOFERTAHASTA::date >= '$hoy' THEN v.precio2
                   WHEN v.FHOFERTAHASTA::date > '$hoy' THEN v.precio2 ELSE v.precio1 END
         ELSE v.precio1 END") AS pre,
  $(imp v.COSTO) AS cos,
  CASE WHEN upper(coalesce(nullif(btrim(coalesce(a.TASAIVA::text, '')), ''), '21')) = '21' THEN '0' ELSE '1' END AS iva,
  btrim(coalesce(a.CodigoBarra::text, '')) AS barra,
  CASE WHEN coalesce(a.Pesable, 0) <> 0 THEN 'I' ELSE ' ' END AS tip,
  coalesce(nullif(btrim(left(btrim(coalesce(v.Rubro::text, '')), 2)), ''), '99') AS rub,
  CASE WHEN v.FHOFERTADESDE IS NULL THEN 0
       WHEN v.FHOFERTAHASTA IS NOT NULL AND v.FHOFERTAHASTA::date <= '$hoy' THEN 0 ELSE 1 END AS nomarcar
FROM VT_MA_PRECIOS_ARTICULOS v
LEFT JOIN V_MA_ARTICULOS a ON a.IDARTICULO = v.IdArticulo
WHERE v.TIPOLISTA = 'V' AND v.IDLISTA = '$lista'
  AND (v.ESTADO = '0-C' OR v.ESTADO = '0-M' OR v.FHOFERTADESDE = '$manana' OR v.FHOFERTAHASTA = '$hoy')
  AND v.SUSPENDIDO = 0
  AND NOT (v.FHOFERTADESDE IS NOT NULL AND v.FHOFERTADESDE::date > '$manana');
DELETE FROM sel WHERE pre::bigint <= 0
   OR (nomarcar = 1 AND (SELECT m.Precio::text FROM MV_TARVELO m
         WHERE m.IDLISTA = rpad('$lista', 4) AND m.CodInterno = sel.cod
           AND m.Fecha = (SELECT max(Fecha) FROM MV_TARVELO x WHERE x.IDLISTA = m.IDLISTA AND x.CodInterno = sel.cod)
         ORDER BY m.ID DESC LIMIT 1) = sel.pre);
CREATE TEMP TABLE filas ON COMMIT DROP AS
SELECT row_number() OVER (ORDER BY IdArticulo, orden) AS n, x.* FROM (
  SELECT s.*, rpad(CASE WHEN barra = '' THEN cod || '0000' ELSE left(barra, 13) END, 13) AS bar,
         CASE WHEN cb = 1 THEN 'C' ELSE k END AS tm, 0 AS orden FROM sel s
  UNION ALL
  SELECT s.*, rpad(CASE WHEN barra = '' THEN cod || '0000' ELSE left(barra, 13) END, 13), 'M', 1
    FROM sel s WHERE cb = 1) x;
\o $dir/CAMBIOS.TXT
SELECT tm || cod || des || mar || pre || pre || '000000000' || cos || 'S' || iva || 'SS' || bar || tip || rub
       || '000000000' || '000000' || chr(13) FROM filas ORDER BY n;
\o $dir/BALANZA.TXT
SELECT CASE WHEN rub COLLATE "C" ~ '^[0-9]+$' THEN lpad(rub::int::text, 2, '0') ELSE rub END
    || lpad(right(cod, 5)::int::text, 5, '0') || lpad(right(cod, 5)::int::text, 5, '0')
    || lpad(left(pre, 8)::bigint::text, 8, '0')
    || CASE WHEN coalesce(b.Pesable, 0) <> 0 AND upper(btrim(coalesce(b.IdUnidad::text, ''))) = 'KG' THEN '0' ELSE '1' END
    || rpad(rtrim(des), 60) || chr(13)
  FROM filas f LEFT JOIN V_MA_ARTICULOS b ON b.IdArticulo = lpad(f.cod::bigint::text, 6, '0')
 WHERE f.cod COLLATE "C" ~ '^[0-9]+$' AND f.cod::bigint < 10000
 ORDER BY f.n;
\o
INSERT INTO MV_TARVELO (Codigo,IdLista,Nombre,Fecha,TipoMov,CodInterno,Descripcion,Marca,PrecioVenta,Precio,
                        Internos,PrecioCosto,CondIva,TipoIva,Fijo,CodBarra,Rubro,Tipo,Aux1,Aux2,RutaArchivo,Usuario)
SELECT (SELECT coalesce(max(Codigo), 0) + 1 FROM MV_TARVELO), rpad('$lista', 4),
       (SELECT btrim(NOMBRE::text) FROM V_MA_PRECIOSCAB WHERE IDLISTA = '$lista' AND TIPOLISTA = 'V'),
       '$hoy'::timestamp, tm, cod, des, mar, pre, pre, '000000000', cos, 'S', iva, 'SS', bar, rub, tip,
       '000000000', '000000', '$dir/CAMBIOS.TXT', '$usuario'
  FROM filas ORDER BY n;
UPDATE V_MA_PRECIOS SET ESTADO = '1-M', CAMBIOCODBARRA = 0
 WHERE ID IN (SELECT ID FROM sel WHERE nomarcar = 0);
-- the pending load's day, for the catch-up after a missed night (no earlier day here:
-- the read is the program's, the window it would widen is empty)
\o /dev/null
SELECT max(Dia) FROM MV_TARVELO_CARGAS WHERE IdLista = '$lista';
\o
INSERT INTO MV_TARVELO_CARGAS (Codigo, IdLista, Dia, RecuperaDesde, RecuperaHasta)
SELECT max(Codigo), '$lista', '$hoy', NULL, NULL FROM MV_TARVELO;
-- the price-alert check: zero, below cost, more than 50% away from the last price sent
\o /dev/null
SELECT count(*) FROM filas f
 WHERE f.pre::bigint = 0 OR f.pre::bigint < f.cos::bigint
    OR EXISTS (SELECT 1 FROM MV_TARVELO m WHERE m.IDLISTA = rpad('$lista', 4) AND m.CodInterno = f.cod
                  AND m.Codigo < (SELECT max(Codigo) FROM MV_TARVELO)
                  AND abs(f.pre::bigint - m.Precio::bigint) * 100 > 50 * m.Precio::bigint);
\o
COMMIT;
SQL
# the kept copies and their digests, as the program records them after publishing
cod=$(psql -X -q -A -t -h "$h" -p "$p" -U "$u" -d "$db" -c "SELECT max(Codigo) FROM MV_TARVELO")
k="$dir/historial/$lista/$cod"; mkdir -p "$k"
vals=""
for f in CAMBIOS.TXT BALANZA.TXT; do
  cp "$dir/$f" "$k/$f"
  vals="$vals${vals:+,}($cod,'$f',$(stat -c %s "$dir/$f"),'$(sha256sum "$dir/$f" | cut -c1-64)','$k/$f',now()::text)"
done
psql -X -q -h "$h" -p "$p" -U "$u" -d "$db" -c "INSERT INTO MV_TARVELO_ARCHIVOS (Codigo,Archivo,Largo,Sha256,Copia,Generado) VALUES $vals"
