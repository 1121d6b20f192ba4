# The work of script_rtl_bench.pas in Python: split, sort and join 100 000 lines, then format 1 M numbers.
lines = ['line %d' % ((i * 7919) % 100003) for i in range(1, 100001)]
text = '\n'.join(lines) + '\n'
lines = text.split('\n')[:-1]
lines.sort(key=str.lower)
text = '\n'.join(lines) + '\n'
total = len(lines) + len(text)
for i in range(1, 1000001):
    s = '%d: %.2f' % (i, i / 7)
    total += len(s)
print(total)
