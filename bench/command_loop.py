#!/usr/bin/python3
# The loops of bench_command_loop in python3, for comparison, counted as the
# same statements a pass: the counting loop (LABEL, SET, IF, GOTO: four), the
# loop calling a subroutine (seven) and the loop building a text (six). The
# counting loop runs twice: with the counter a local of a function, and with
# the counter a global of the script, looked up by name as the command
# language's variables are; the other loops keep their variables as globals.
# Prints the median of several runs of each in processor time, as the C++
# benchmark counts its rates, in its units. scripts/bench runs it after bench_command_loop.
import statistics
import sys
import time

I = 0
S = 0
N = 0
T = ""


def local_loop(passes):
    i = 0
    while True:  # LABEL 1
        i = i + 1  # SET I=I+1
        if i < passes:  # IF I<passes
            continue  # GOTO 1
        break
    return i


def global_loop(passes):
    global I
    I = 0
    while True:
        I = I + 1
        if I < passes:
            continue
        break
    return I


def step():
    global S
    S = S + I  # SET S=S+I, then ENDSUB


def gosub_loop(passes):
    global I, S
    I = 0
    S = 0
    while True:
        I = I + 1
        step()  # GOSUB 'STEP'
        if I < passes:
            continue
        break
    return I


def text_loop(passes):
    global I, N, T
    I = 0
    N = 0
    while True:
        I = I + 1
        T = "item " + str(I)  # SET T$="item ",STRING(I)
        N = N + len(T)  # SET N=N+SLENGTH(T$)
        if I < passes:
            continue
        break
    return I


def main():
    loops = (
        ("local", local_loop, 4, (20000, 1000000, 10000000)),
        ("global", global_loop, 4, (20000, 1000000, 10000000)),
        ("gosub", gosub_loop, 7, (1000000,)),
        ("text", text_loop, 6, (1000000,)),
    )
    print(f"{'python3 loop':<32}{'ms/run':>12}{'s/pass':>14}{'statements/s':>16}")
    for name, loop, statements, counts in loops:
        for passes in counts:
            runs = 3 if passes > 1000000 else 5
            times = []
            for _ in range(runs):
                start = time.process_time()
                if loop(passes) != passes:
                    sys.exit("the loop did not run to its end")
                times.append(time.process_time() - start)
            t = statistics.median(times)
            label = f"python3/{name}/{passes}"
            print(f"{label:<32}{t * 1e3:>12.2f}{t / passes:>14.3e}{statements * passes / t:>16.4g}")


if __name__ == "__main__":
    main()
