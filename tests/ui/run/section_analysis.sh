#!/usr/bin/env bash
# MATCHSEC, CONGSEC, BEGINCONG and ENDCONG as a program meets them in the
# --run mode on new workspaces: the sub-sections matched to the closed
# sections they reach into, the congruent sections grouped with their
# placements (checked against transforms numpy solves from the corners), and
# a fillet on a master square shown in its copy only while congruent editing
# is on. Arguments: the program.
set -u
program="$1"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" section_analysis

run match.cmd "CREate 'T'" "SECtion H1" "FROM 0,0 TO 10,0" "TO 10,10" "TO 0,10" "TO 0,0" "OLD :" \
  "SECtion H2" "FROM 30,0 TO 40,0" "OLD :" "SECtion P1" "FROM 2,2 TO 5,5" "OLD :" "SECtion P2" "FROM 50,50 TO 60,60" \
  "OLD :" "DEFINE G." "MATCHSEC VARiable G." \
  "PRINT (G.S1.SEC\$, '/', G.S1.INUM, '/', G.S1.HOLE\$, '/', G.S2.HOLE\$, '/', G.S3.SEC\$, '/', G.S3.HOLE\$, '/', G.S4.HOLE\$)" \
  "MATCHSEC" "EXIT"
grep -Eqx 'H1/ *1//+P1/H1/' "$work/out.txt" || fail "the matched sections: $(cat "$work/out.txt")"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UIDMIS" "$work/err.txt" || fail "MATCHSEC without VARiable: $status $(cat "$work/err.txt")"

# A scalene triangle, turned by 90 degrees, mirrored, and one of another size.
a="0,0 10,0 0,5"
b="100,0 100,10 95,0"
c="200,0 190,0 200,5"
triangle() {
  set -- $1
  printf '%s\n' "FROM $1 TO $2" "TO $3" "TO $1"
}
mapfile -t ta < <(triangle "$a")
mapfile -t tb < <(triangle "$b")
mapfile -t tc < <(triangle "$c")
run cong.cmd "CREate 'T'" "SECtion A" "${ta[@]}" "OLD :" "SECtion B" "${tb[@]}" "OLD :" "SECtion C" "${tc[@]}" "OLD :" \
  "SECtion D" "FROM 300,0 TO 320,0" "TO 300,5" "TO 300,0" "OLD :" "DEFINE G." "CONGSEC ROTate VARiable G." \
  "PRINT ('N=', G.N, ' ', G.C1.N, ' ', G.C2.N)" \
  "PRINT ('I=', G.C1.I2.SEC\$, ' ', G.C1.I2.BYX, ' ', G.C1.I2.BYY, ' ', G.C1.I2.ROTATE, ' [', G.C1.I2.NEG\$, ']')" \
  "PRINT ('I=', G.C1.I3.SEC\$, ' ', G.C1.I3.BYX, ' ', G.C1.I3.BYY, ' ', G.C1.I3.ROTATE, ' [', G.C1.I3.NEG\$, ']')" \
  "CONGSEC VARiable G." "PRINT ('M=', G.N, ' ', G.C1.N)" "EXIT"
[ "$status" -eq 0 ] || fail "CONGSEC ended with $status: $(cat "$work/err.txt")"
grep -Eqx 'N= *2 +3 +1' "$work/out.txt" || fail "the groups with turns: $(cat "$work/out.txt")"
grep -Eqx 'M= *3 +2' "$work/out.txt" || fail "the groups without turns (the x mirror still joins): $(cat "$work/out.txt")"
/usr/bin/python3 - "$work/out.txt" "$a" "$b" "$c" <<'PY' || fail "the placements are not numpy's: $(grep '^I=' "$work/out.txt")"
import re, sys
import numpy as np
pts = lambda s: np.array([[float(v) for v in p.split(",")] for p in s.split()])
a = pts(sys.argv[2])
rows = re.findall(r"^I=(\S+) +(\S+) +(\S+) +(\S+) +\[(.*)\]$", open(sys.argv[1]).read(), re.M)
for (name, bx, by, rot, neg), target in zip(rows, (pts(sys.argv[3]), pts(sys.argv[4]))):
    # x' = M x + o through the three corners
    m = np.linalg.solve(np.hstack([a, np.ones((3, 1))]), target).T
    det = np.linalg.det(m[:, :2])
    angle = np.degrees(np.arctan2(m[1, 0], m[0, 0])) * np.sign(det)
    angle = (angle + 180.0) % 360.0 - 180.0
    angle = angle + 360.0 if angle <= -180.0 + 1e-9 else angle  # (-180, 180]
    assert np.allclose([float(bx), float(by)], m[:, 2], atol=0.005), (name, bx, by, m)
    assert abs(float(rot) - angle) < 1e-3, (name, rot, angle)
    assert (neg == "NEG X") == (det < 0), (name, neg, det)
PY

square() { printf '%s\n' "FROM $1,0 TO $(($1 + 10)),0" "TO $(($1 + 10)),10" "TO $1,10" "TO $1,0"; }
mapfile -t s1 < <(square 0)
mapfile -t s2 < <(square 50)
run edit.cmd "CREate 'T'" "${s1[@]}" "${s2[@]}" "BEGINCONG 1..4" "BLEND 2 1 2" "PRINT 'ON'" "LISt LEVel 0" "ENDCONG" \
  "BLEND 2 2 3" "PRINT 'OFF'" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "the congruent edit ended with $status: $(cat "$work/err.txt")"
on="$(sed -n '/^ON/,/^OFF/p' "$work/out.txt")"
off="$(sed -n '/^OFF/,$p' "$work/out.txt")"
# The fillet shortens the master's first two sides to 8, and the copy's too.
for n in 1 2 5 6; do
  grep -Eq "^ +$n\.00 +1 +2 +0 +8\.00 " <<< "$on" || fail "side $n after the fillet under BEGINCONG: $on"
done
grep -Eq '^ +2\.00 +1 +2 +0 +6\.00 ' <<< "$off" && grep -Eq '^ +6\.00 +1 +2 +0 +8\.00 ' <<< "$off" &&
  grep -Eq '^ +7\.00 +1 +2 +0 +10\.00 ' <<< "$off" || fail "a fillet after ENDCONG reached the copy: $off"
echo "section_analysis: matched and congruent sections, and congruent editing switched on and off"
