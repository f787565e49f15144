<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Aide de l'écran des informations complémentaires -->
<arbdiag numfich=more0002>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=962304>
</phrase>
</par>
</debut>
<result poslig=2 poscol=1>
<par>
<phrase code=962305>
</phrase>
</par>
</result>
</cel>
