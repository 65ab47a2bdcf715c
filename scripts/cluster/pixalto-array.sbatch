#!/bin/bash
# One shard of a Pixalto batch per task of a Slurm job array:
#   sbatch --array=0-63 --export=ALL,SHARDS=64,IN=/data/pcx,OUT=/data/png,JOURNALS=/data/journals \
#       pixalto-array.sbatch
# Task K (0 to SHARDS-1) converts the inputs whose place in the list leaves K
# when divided by SHARDS; together the tasks give the outputs of one run over
# the whole list. A task started again (scontrol requeue, or sbatch
# --array=<its index>) resumes from its journal and converts only what is
# missing.
#SBATCH --job-name=pixalto
#SBATCH --cpus-per-task=1
#SBATCH --requeue
#SBATCH --output=/dev/null
set -u
: "${SHARDS:?the number of shards}" "${IN:?the input folder or list file}" "${OUT:?the output folder}" "${JOURNALS:?a folder for the journals}"
PIXALTO=${PIXALTO:-pixalto}
# Several tasks may share a node: each one gets its own runtime folder (the
# single-instance lock lives there; the folder stays, empty but for the lock).
XDG_RUNTIME_DIR=${TMPDIR:-/tmp}/pixalto-$SLURM_JOB_ID
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR PIXALTO_THREADS=${SLURM_CPUS_PER_TASK:-1}
# exec: Slurm's signals (SIGTERM at the time limit, scancel) reach the
# converter itself. Its exit status: 0 all converted, 65 bad inputs (no
# retry), 73/74 outputs not created or written, 75 stopped (retry); see
# "Exit code" in the README.
# shellcheck disable=SC2086 # PIXALTO_OPTIONS holds several options
exec "$PIXALTO" -i "$IN" -o "$OUT" -q --shard="env/$SHARDS" \
    --journal="$JOURNALS/shard-$SLURM_ARRAY_TASK_ID.jsonl" ${PIXALTO_OPTIONS:-}
