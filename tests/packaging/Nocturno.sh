#!/usr/bin/env bash
# The nightly runner (packaging/tarvelo-nocturno) on configurations of its
# own: a batch that fails does not stop the next, and the run ends with the
# failing batch's code (a failure outranks the warning of a batch published
# with records outside the layout); a folder with blanks between quotes; a
# configuration that is missing or has no suite line ends with 2 and runs
# nothing; the suite's line, password and all, reaches each batch on its
# standard input and never among any process's arguments or environment; a
# run at 02:30 makes the evening's batch, byte for byte; the service's
# generator makes the batches' folders writable.
# Usage: Nocturno.sh RUNNER TARVELO_LOTE GENERADOR
set -uo pipefail
runner=$1
lote_real=$2
generador=$3
export TARVELO_LOTE=$lote_real
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset JOURNAL_STREAM
fallos=0
falla() { echo "FAIL [$caso]: $*" >&2; fallos=$((fallos + 1)); }

nueva_base() {
    rm -f "$tmp/demo.db"
    "$lote_real" crear-base "$tmp/demo.db" --demo "$@" >/dev/null 2>&1 || falla "crear-base"
}
linea="linea: @Plataforma=SQLITE; @server=local; @dbname=$tmp/demo.db; @usuario=DEMO"

caso="one of two fails"
nueva_base
mkdir -p "$tmp/buena"
cat >"$tmp/dos.conf" <<CONF
# first the batch that fails (its folder does not exist), then the good one
$linea
lote: 1 $tmp/no-existe --acepta-alertas
lote: 1 $tmp/buena --acepta-alertas
CONF
"$runner" "$tmp/dos.conf" >"$tmp/dos.log" 2>&1
rc=$?
((rc == 2)) || falla "exit code $rc, expected 2 (the failing batch's)"
[[ -s $tmp/buena/CAMBIOS.TXT && -s $tmp/buena/BALANZA.TXT ]] || falla "the good batch was not generated"
grep -q "lista 1 en $tmp/no-existe: código 2" "$tmp/dos.log" || falla "the failure's code is not printed"
grep -q "lista 1 en $tmp/buena: código 5 (generado y publicado con registros fuera del formato fijo)" "$tmp/dos.log" ||
    falla "the good batch's code is not printed"
grep -q "2 lotes del día [0-9-]*: 1 generados (1 con registros fuera del formato), 0 sin novedades, 1 con falla; código 2" "$tmp/dos.log" ||
    falla "no summary line"
((fallos == 0)) || cat "$tmp/dos.log" >&2

caso="folder with blanks"
nueva_base
mkdir -p "$tmp/con blancos"
printf '%s\nlote: 1 "%s" --acepta-alertas\n' "$linea" "$tmp/con blancos" >"$tmp/blancos.conf"
"$runner" "$tmp/blancos.conf" >"$tmp/blancos.log" 2>&1
rc=$?
((rc == 5)) || { falla "exit code $rc, expected 5 (the demo list's short record)"; cat "$tmp/blancos.log" >&2; }
[[ -s "$tmp/con blancos/CAMBIOS.TXT" ]] || falla "nothing generated in the quoted folder"

# configuration | expected code | expected message
casos=(
    "$tmp/no-hay.conf|2|no se puede leer la configuración"
    "$tmp/sin-linea.conf|2|no trae la línea de la suite"
    "$tmp/sin-lotes.conf|2|no trae ningún lote"
    "$tmp/comillas.conf|2|comillas sin cerrar"
)
printf 'lote: 1 %s\n' "$tmp/buena" >"$tmp/sin-linea.conf"
printf '%s\n# nada\n' "$linea" >"$tmp/sin-lotes.conf"
printf '%s\nlote: 1 "%s\n' "$linea" "$tmp/buena" >"$tmp/comillas.conf"
for c in "${casos[@]}"; do
    IFS='|' read -r conf esperado mensaje <<<"$c"
    caso=$(basename "$conf")
    salida=$("$runner" "$conf" 2>&1)
    rc=$?
    ((rc == esperado)) || falla "exit code $rc, expected $esperado: $salida"
    [[ $salida == *"$mensaje"* ]] || falla "message: $salida"
done

caso="the password stays out of sight"
# A stand-in for tarvelo-lote that records what it was given: its words,
# its environment, its standard input, and every process's words meanwhile.
cat >"$tmp/espia" <<'ESPIA'
#!/bin/bash
if [[ $1 == jornada ]]; then echo 2026-03-10; exit 0; fi
{
    printf 'ARGS %s\n' "$*"
    env | sed 's/^/ENV /'
    sed 's/^/STDIN /'
    ps -eo args | sed 's/^/PS /'
} >>"$ESPIA_REGISTRO"
exit 0
ESPIA
chmod +x "$tmp/espia"
printf 'linea: @Plataforma=POSTGRESQL; @server=srv; @dbname=c; @usuario=lote; @Password=S3creta-XYZ\nlote: 1 %s\nlote: 2 %s --sin-recuperar\n' \
    "$tmp/buena" "$tmp/buena" >"$tmp/clave.conf"
ESPIA_REGISTRO=$tmp/espia.log TARVELO_LOTE=$tmp/espia "$runner" "$tmp/clave.conf" >"$tmp/clave.log" 2>&1 ||
    falla "exit code $?"
[[ $(grep -c '^STDIN .*@Password=S3creta-XYZ' "$tmp/espia.log") == 2 ]] ||
    falla "the line did not reach both batches on standard input"
if grep -E '^(ARGS|ENV|PS) ' "$tmp/espia.log" | grep -q 'S3creta-XYZ'; then
    falla "the password is in a process's words or environment: $(grep -E '^(ARGS|ENV|PS) .*S3creta' "$tmp/espia.log" | head -3)"
fi
grep -q '^ARGS generar --linea-archivo - --lista 1 .* --hoy 2026-03-10$' "$tmp/espia.log" ||
    falla "the batch was not given the run's working day: $(grep '^ARGS' "$tmp/espia.log")"

caso="a run at 02:30 is the evening's"
if command -v faketime >/dev/null; then
    for hora in "2026-03-10 21:00:00" "2026-03-11 02:30:00" "2026-03-11 13:00:00"; do
        nueva_base --hoy 2026-03-10
        d="$tmp/hora-${hora// /_}"
        mkdir -p "$d"
        printf '%s\nlote: 1 %s --acepta-alertas\n' "$linea" "$d" >"$tmp/hora.conf"
        # faketime preloads its library: a sanitizer build must let it go first.
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
            faketime "$hora" "$runner" "$tmp/hora.conf" >"$d.log" 2>&1
        rc=$?
        ((rc == 5)) || { falla "$hora: exit code $rc"; cat "$d.log" >&2; }
    done
    grep -q "día de trabajo 2026-03-10" "$tmp/hora-2026-03-11_02:30:00.log" ||
        falla "the 02:30 run does not say it made the 10th's batch"
    grep -q "día de trabajo 2026-03-11" "$tmp/hora-2026-03-11_13:00:00.log" ||
        falla "the 13:00 run is not the 11th's"
    cmp -s "$tmp/hora-2026-03-10_21:00:00/CAMBIOS.TXT" "$tmp/hora-2026-03-11_02:30:00/CAMBIOS.TXT" &&
        cmp -s "$tmp/hora-2026-03-10_21:00:00/BALANZA.TXT" "$tmp/hora-2026-03-11_02:30:00/BALANZA.TXT" ||
        falla "the 02:30 run's files differ from the evening's"
    cmp -s "$tmp/hora-2026-03-10_21:00:00/CAMBIOS.TXT" "$tmp/hora-2026-03-11_13:00:00/CAMBIOS.TXT" &&
        falla "the next day's run sent the evening's offers again"
else
    echo "faketime is not installed: the hours are left to the unit tests"
fi

caso="the warning goes to the journal as a warning"
nueva_base
printf '%s\nlote: 1 %s --acepta-alertas\n' "$linea" "$tmp/buena" >"$tmp/aviso.conf"
JOURNAL_STREAM=8:1 "$runner" "$tmp/aviso.conf" >"$tmp/aviso.log" 2>&1
rc=$?
((rc == 5)) || falla "exit code $rc, expected 5"
grep -q '^<4>nocturno: lista 1 .*código 5' "$tmp/aviso.log" || falla "no warning line: $(cat "$tmp/aviso.log")"

caso="the service's writable folders"
printf '%s\nlote: 1 /srv/nov/uno\nlote: 2 "/srv/nov/con blancos" --testigo-pdf /srv/testigos/t.pdf\n' "$linea" >"$tmp/carpetas.conf"
mkdir -p "$tmp/gen"
TARVELO_NOCTURNO_CONF=$tmp/carpetas.conf TARVELO_NOCTURNO=$runner "$generador" "$tmp/gen" "$tmp/gen" "$tmp/gen"
esperado='ReadWritePaths=-"/srv/nov/uno"
ReadWritePaths=-"/srv/nov/con blancos"
ReadWritePaths=-"/srv/testigos"'
[[ $(grep '^ReadWritePaths' "$tmp/gen/tarvelo-lote.service.d/carpetas.conf") == "$esperado" ]] ||
    falla "drop-in: $(cat "$tmp/gen/tarvelo-lote.service.d/carpetas.conf")"

((fallos == 0)) && echo "nightly runner: every case passed"
exit $((fallos > 0))
