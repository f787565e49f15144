<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Arbre de la touche F2 d'un écran d'arbre : les services Internet du constructeur -->
<arbdiag numfich=menu0006>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=999150>
</phrase>
</par>
</debut>
<result poslig=2 poscol=1>
<par>
<phrase code=999151>
</phrase>
</par>
</result>
</cel>
