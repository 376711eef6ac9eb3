#!/bin/bash
# Estimated cycles per battle of battle_bench, from cachegrind's branch and cache
# simulation: Ir/3 + 15 x branch mispredicts + 10 x L1 misses, a rough model of a
# current x86 core that matched the measured wall time. Unlike wall time on a shared
# machine it repeats exactly, so small changes can be compared. Needs valgrind
# (Debian package valgrind). Usage:
#   tools/battle_cycles.sh <path to battle_bench> [top N]
set -e
bin=${1:?path to battle_bench}; top=${2:-30}
n=${VD_BENCH_BATTLES:-200}
out=$(mktemp /tmp/cyb.XXXXXX)
VD_BENCH_BATTLES=$n valgrind --tool=cachegrind --branch-sim=yes --cache-sim=yes --cachegrind-out-file=$out "$bin" >/dev/null 2>&1
cg_annotate --show=Ir,Bcm,Bim,I1mr,D1mr --threshold=0 $out 2>/dev/null > $out.txt
python3 - "$out.txt" "$top" "$n" <<'PY'
import re,sys
rows=[]; top=int(sys.argv[2]); n=int(sys.argv[3])
num=r'([0-9,]+)(?: \([ 0-9.]+%\))?'
pat=re.compile(r'^\s*'+r'\s+'.join([num]*5)+r'\s+(\S.*)$')
for l in open(sys.argv[1]):
    m=pat.match(l)
    if not m: continue
    v=[int(m.group(i).replace(',','')) for i in range(1,6)]
    name=m.group(6)
    if 'PROGRAM TOTAL' in name: continue
    rows.append((v[0]/3+15*(v[1]+v[2])+10*(v[3]+v[4]),v,name))
skip=('ld-linux','dl-','do-rel','libmodplug','rtld','s_sin.c','fenv_private','strcmp-sse2','???:???')
bench=[r for r in rows if not any(s in r[2] for s in skip)]
tot=[sum(r[1][i] for r in bench) for i in range(5)]
est=sum(r[0] for r in bench)
print('per battle (program minus loader, /%d): est cycles %.0f  Ir %.0f  branch misses %.0f  I1 misses %.0f  D1 misses %.0f'%(n,est/n,tot[0]/n,(tot[1]+tot[2])/n,tot[3]/n,tot[4]/n))
print('%10s %9s %7s %7s %7s  %s'%('est/batt','Ir/batt','Bm/b','I1m/b','D1m/b','function'))
for e,v,name in sorted(bench,reverse=True)[:top]:
    print('%10.0f %9.0f %7.0f %7.0f %7.0f  %s'%(e/n,v[0]/n,(v[1]+v[2])/n,v[3]/n,v[4]/n,name[:110]))
PY
rm -f $out $out.txt
